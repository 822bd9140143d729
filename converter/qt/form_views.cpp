/*
 * Ties the names "frmAbout" and "Form2" to functions that cast the form to its own type and show
 * its dialog.
 */
#include "form_views.h"

#include "about_dialog.h"
#include "form2_dialog.h"
#include "qt_host.h"

void RegisterFormViews(tonkari::QtHost& host) {
  host.registerFormView("frmAbout", [](tonkari::ModalForm& form, QWidget* parent) {
    ShowAboutBox(dynamic_cast<tonkari::frmAbout&>(form), parent);
  });
  host.registerFormView("Form2", [](tonkari::ModalForm& form, QWidget* parent) {
    ShowPlayerDialog(dynamic_cast<tonkari::Form2&>(form), parent);
  });
}
