#include "form_views.h"

#include "about_dialog.h"
#include "qt_host.h"

void RegisterFormViews(tonkari::QtHost& host) {
  host.registerFormView("frmAbout", [](tonkari::ModalForm& form, QWidget* parent) {
    ShowAboutBox(dynamic_cast<tonkari::frmAbout&>(form), parent);
  });
}
