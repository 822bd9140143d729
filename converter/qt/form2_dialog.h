#pragma once

#include <QDialog>

#include "app/form2.h"

class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The player dialog: a view of the Form2 model. Widgets carry the model's
// control names as object names.
class Form2Dialog : public QDialog {
 public:
  Form2Dialog(tonkari::Form2& form, QWidget* parent);
  ~Form2Dialog() override { form_.onChanged = nullptr; }

  // Esc and the window's close button act as "Close".
  void reject() override;

 private:
  QLineEdit* AddLine(QFormLayout* fields, tonkari::TextBox& box, const char* name);
  void connectInput();
  void refresh();

  tonkari::Form2& form_;
  QLabel* lblheading_;
  QLineEdit* txtfile_;
  QLineEdit* txt_name_;
  QLineEdit* txt_description_;
  QLineEdit* txt_autor_;
  QLineEdit* txt_compositor_;
  QGroupBox* frameComments_;
  QPlainTextEdit* txt_commentaires_;
  QRadioButton* opt_mono_;
  QRadioButton* opt_stereo_;
  QPushButton* cmd_file1_;
  QPushButton* cmd_file2_;
  QLineEdit* txt_file1_;
  QLineEdit* txt_file2_;
  QPushButton* Command1_;
  QPushButton* Command2_;
  // Set while the view writes into widgets, so their signals are not taken
  // for user input.
  bool refreshing_ = false;
};

// Shows the dialog modally over `parent` until "Close".
void ShowPlayerDialog(tonkari::Form2& form, QWidget* parent);
