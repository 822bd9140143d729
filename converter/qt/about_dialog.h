#pragma once

#include <QDialog>

#include "app/about.h"

class QLabel;
class QPushButton;

// The About box: a view of the frmAbout model.
class AboutDialog : public QDialog {
 public:
  AboutDialog(tonkari::frmAbout& form, QWidget* parent);
  ~AboutDialog() override { form_.onChanged = nullptr; }

  QPushButton* okButton() const { return cmdOK_; }
  QPushButton* sysInfoButton() const { return cmdSysInfo_; }

  // Esc and the window's close button act as OK.
  void reject() override;

 private:
  void refresh();

  tonkari::frmAbout& form_;
  QLabel* lblTitle_;
  QLabel* lblVersion_;
  QLabel* lblDescription_;
  QLabel* lblDisclaimer_;
  QPushButton* cmdOK_;
  QPushButton* cmdSysInfo_;
};

// Shows the box modally over `parent` until OK unloads it.
void ShowAboutBox(tonkari::frmAbout& form, QWidget* parent);
