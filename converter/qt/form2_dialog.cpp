/*
 * Builds the widgets of the player dialog once and keeps them in step with a Form2 model, which
 * has to outlive the dialog. Typing goes into the model's captions and clicks go to its handlers.
 * The model answers through onChanged, and refresh() then writes its state back into the widgets,
 * with refreshing_ set so that the text handlers don't take this for typing. The dialog ends when
 * a refresh finds the model closed.
 */
#include "form2_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "qt_text.h"

namespace {

// Hands the same pointer back, so a widget can be made and named within an initializer.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Sets a line edit's text only when it differs, so the cursor stays put.
void Show(QLineEdit* edit, const std::string& text) {
  const QString shown = QtText(text);
  if (edit->text() != shown) edit->setText(shown);
}

void ShowEnabled(QWidget* widget, const tonkari::Control& control) { widget->setEnabled(control.enabled); }

}  // namespace

// The widgets start without a parent; the layouts set on the dialog and on frameComments_ make
// them children, which Qt deletes with the dialog. The five fields missing from the initializers
// come from AddLine(), which needs a layout to add them to.
Form2Dialog::Form2Dialog(tonkari::Form2& form, QWidget* parent)
    : QDialog(parent),
      form_(form),
      lblheading_(Named(new QLabel, "lblheading")),
      frameComments_(Named(new QGroupBox, "frameComments")),
      txt_commentaires_(Named(new QPlainTextEdit, "txt_commentaires")),
      opt_mono_(Named(new QRadioButton, "opt_mono")),
      opt_stereo_(Named(new QRadioButton, "opt_stereo")),
      cmd_file1_(Named(new QPushButton, "cmd_file1")),
      cmd_file2_(Named(new QPushButton, "cmd_file2")),
      txt_file1_(Named(new QLineEdit, "txt_file1")),
      txt_file2_(Named(new QLineEdit, "txt_file2")),
      Command1_(Named(new QPushButton, "Command1")),
      Command2_(Named(new QPushButton, "Command2")) {
  setModal(true);
  QFont headingFont = lblheading_->font();
  headingFont.setBold(true);
  lblheading_->setFont(headingFont);
  lblheading_->setAlignment(Qt::AlignCenter);

  auto* fields = new QFormLayout;
  txtfile_ = AddLine(fields, form_.txtfile, "txtfile");
  txt_name_ = AddLine(fields, form_.txt_name, "txt_name");
  txt_description_ = AddLine(fields, form_.txt_description, "txt_description");
  txt_autor_ = AddLine(fields, form_.txt_autor, "txt_autor");
  txt_compositor_ = AddLine(fields, form_.txt_compositor, "txt_compositor");
  auto* comments = new QVBoxLayout(frameComments_);
  comments->addWidget(txt_commentaires_);

  auto* channels = new QFormLayout;
  txt_file1_->setReadOnly(true);
  txt_file2_->setReadOnly(true);
  channels->addRow(cmd_file1_, txt_file1_);
  channels->addRow(cmd_file2_, txt_file2_);
  auto* modes = new QHBoxLayout;
  modes->addWidget(opt_mono_);
  modes->addWidget(opt_stereo_);
  modes->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1_);
  buttons->addWidget(Command2_);
  Command1_->setAutoDefault(false);
  Command2_->setAutoDefault(false);

  auto* page = new QVBoxLayout(this);
  page->addWidget(lblheading_);
  page->addLayout(fields);
  page->addWidget(frameComments_, 1);
  page->addLayout(modes);
  page->addLayout(channels);
  page->addLayout(buttons);
  setMinimumWidth(txt_name_->fontMetrics().averageCharWidth() * 70);

  connectInput();
  // The first refresh() below runs with the signals already connected, so refreshing_ has to cover
  // it too.
  form_.onChanged = [this] { refresh(); };
  refresh();
}

// The handler keeps a reference to `box`, so it has to be a member of the model and not a
// temporary copy. A maxLength of 0 leaves Qt's own limit in place.
QLineEdit* Form2Dialog::AddLine(QFormLayout* fields, tonkari::TextBox& box, const char* name) {
  auto* edit = Named(new QLineEdit, name);
  if (box.maxLength > 0) edit->setMaxLength(static_cast<int>(box.maxLength));
  fields->addRow(QtText(box.label), edit);
  connect(edit, &QLineEdit::textChanged, this, [this, &box](const QString& text) {
    if (!refreshing_) box.caption = text.toStdString();
  });
  return edit;
}

void Form2Dialog::connectInput() {
  connect(txt_commentaires_, &QPlainTextEdit::textChanged, this, [this] {
    if (!refreshing_) form_.txt_commentaires.caption = txt_commentaires_->toPlainText().toStdString();
  });
  // Unlike the text signals, clicked is not emitted by setChecked(), so these handlers need no
  // refreshing_ check.
  connect(opt_mono_, &QRadioButton::clicked, this, [this] { form_.opt_mono_Click(); });
  connect(opt_stereo_, &QRadioButton::clicked, this, [this] { form_.opt_stereo_Click(); });
  connect(cmd_file1_, &QPushButton::clicked, this, [this] { form_.cmd_file1_Click(); });
  connect(cmd_file2_, &QPushButton::clicked, this, [this] { form_.cmd_file2_Click(); });
  connect(Command1_, &QPushButton::clicked, this, [this] { form_.Command1_Click(); });
  connect(Command2_, &QPushButton::clicked, this, [this] { form_.Command2_Click(); });
}

// Doesn't close the dialog itself: the model takes it as a click on Command2, and refresh() ends
// the dialog once closed() is true.
void Form2Dialog::reject() { form_.Command2_Click(); }

void Form2Dialog::refresh() {
  refreshing_ = true;
  setWindowTitle(QtText(form_.caption));
  lblheading_->setText(QtText(form_.lblheading.caption));
  Show(txtfile_, form_.txtfile.caption);
  Show(txt_name_, form_.txt_name.caption);
  Show(txt_description_, form_.txt_description.caption);
  Show(txt_autor_, form_.txt_autor.caption);
  Show(txt_compositor_, form_.txt_compositor.caption);
  // setPlainText() would move the cursor to the start and drop the undo history, so text that just
  // came from this widget is not written back.
  if (txt_commentaires_->toPlainText().toStdString() != form_.txt_commentaires.caption) {
    txt_commentaires_->setPlainText(QtText(form_.txt_commentaires.caption));
  }
  frameComments_->setTitle(QtText(form_.txt_commentaires.label));
  opt_mono_->setText(QtText(form_.opt_mono.caption));
  opt_stereo_->setText(QtText(form_.opt_stereo.caption));
  // In an exclusive group the checked button ignores setChecked(false). A change from mono to
  // stereo thus takes effect at the second call, which also clears mono.
  opt_mono_->setChecked(form_.opt_mono.checked);
  opt_stereo_->setChecked(form_.opt_stereo.checked);
  cmd_file1_->setText(QtText(form_.cmd_file1.caption));
  cmd_file2_->setText(QtText(form_.cmd_file2.caption));
  Show(txt_file1_, form_.txt_file1.caption);
  Show(txt_file2_, form_.txt_file2.caption);
  ShowEnabled(cmd_file2_, form_.cmd_file2);
  ShowEnabled(txt_file2_, form_.txt_file2);
  Command1_->setText(QtText(form_.Command1.caption));
  Command2_->setText(QtText(form_.Command2.caption));
  ShowEnabled(Command1_, form_.Command1);
  ShowEnabled(Command2_, form_.Command2);
  refreshing_ = false;
  // Esc and the window's close button end here too, so the result is Accepted for them as well.
  if (form_.closed()) done(QDialog::Accepted);
}

// exec() runs its own event loop and returns after done(). The destructor then takes the dialog's
// hook off the form.
void ShowPlayerDialog(tonkari::Form2& form, QWidget* parent) {
  Form2Dialog dialog(form, parent);
  dialog.exec();
}
