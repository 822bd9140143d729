/*
 * Shows the frmAbout model in a modal dialog and holds no state of its own beyond the widgets.
 * Clicks, Esc and the close button go to the model's handlers; the model answers through
 * onChanged, which runs refresh() to copy the captions and to close the dialog once the model is
 * unloaded. The model must outlive the dialog, which keeps a reference to it.
 */
#include "about_dialog.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "qt_text.h"

namespace {

// Returns the label so that it can be named within the initializer list; findChild looks widgets
// up by this name.
QLabel* Named(QLabel* label, const char* name) {
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  return label;
}

}  // namespace

AboutDialog::AboutDialog(tonkari::frmAbout& form, QWidget* parent)
    : QDialog(parent),
      form_(form),
      lblTitle_(Named(new QLabel, "lblTitle")),
      lblVersion_(Named(new QLabel, "lblVersion")),
      lblDescription_(Named(new QLabel, "lblDescription")),
      lblDisclaimer_(Named(new QLabel, "lblDisclaimer")),
      cmdOK_(new QPushButton),
      cmdSysInfo_(new QPushButton) {
  setModal(true);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
  cmdOK_->setDefault(true);
  cmdOK_->setAutoDefault(true);
  // An auto-default button takes over Enter when it has the focus; with this off, OK stays the
  // default.
  cmdSysInfo_->setAutoDefault(false);

  QFont titleFont = lblTitle_->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
  lblTitle_->setFont(titleFont);

  auto* picIcon = new QLabel;
  picIcon->setObjectName(QStringLiteral("picIcon"));
  const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize);
  // Without an application icon the style's information icon stands in.
  picIcon->setPixmap(QApplication::windowIcon().isNull()
                         ? style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSize)
                         : QApplication::windowIcon().pixmap(iconSize));
  picIcon->setAlignment(Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  texts->addWidget(lblTitle_);
  texts->addWidget(lblVersion_);
  // Leaves a gap of one text line below the version.
  texts->addSpacing(lblVersion_->fontMetrics().height());
  texts->addWidget(lblDescription_);
  texts->addStretch();

  auto* top = new QHBoxLayout;
  top->addWidget(picIcon);
  top->addLayout(texts, 1);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdSysInfo_);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblDisclaimer_, 1);
  bottom->addLayout(buttons);

  // Installing the layout on the dialog makes it the parent of the widgets added so far without
  // one, so they are deleted with it.
  auto* page = new QVBoxLayout(this);
  page->addLayout(top, 1);
  page->addLayout(bottom);
  // Wide enough for the description on about three lines.
  setMinimumWidth(lblDescription_->fontMetrics().averageCharWidth() * 60);

  connect(cmdOK_, &QPushButton::clicked, this, [this] { form_.cmdOK_Click(); });
  connect(cmdSysInfo_, &QPushButton::clicked, this, [this] { form_.cmdSysInfo_Click(); });
  // Captures this, so the destructor has to clear it before the dialog is gone.
  form_.onChanged = [this] { refresh(); };
  refresh();
}

// Does not call QDialog::reject(): the model unloads first, and refresh() then closes the dialog.
void AboutDialog::reject() { form_.cmdOK_Click(); }

void AboutDialog::refresh() {
  setWindowTitle(QtText(form_.caption));
  lblTitle_->setText(QtText(form_.lblTitle.caption));
  lblVersion_->setText(QtText(form_.lblVersion.caption));
  lblDescription_->setText(QtText(form_.lblDescription.caption));
  lblDisclaimer_->setText(QtText(form_.lblDisclaimer.caption));
  cmdOK_->setText(QtText(form_.cmdOK.caption));
  cmdSysInfo_->setText(QtText(form_.cmdSysInfo.caption));
  // Ends exec(), with Accepted for Esc as well as for OK.
  if (form_.unloaded()) done(QDialog::Accepted);
}

void ShowAboutBox(tonkari::frmAbout& form, QWidget* parent) {
  AboutDialog dialog(form, parent);
  dialog.exec();
}
