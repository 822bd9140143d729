#pragma once
// Model of the About box `frmAbout`: its captions, the OK button and the
// button that starts the system information viewer found in the registry.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/controls.h"
#include "host/host.h"

namespace tonkari {

class frmAbout : public ModalForm {
 public:
  explicit frmAbout(Host& host) : host_(host) {}
  std::string_view formName() const override { return "frmAbout"; }

  // --- event handlers ---
  // Sets the caption, the version and the title.
  void Form_Load();
  // Unloads the box.
  void cmdOK_Click();
  void cmdSysInfo_Click() { StartSysInfo(); }

  // Starts the system information viewer, or says that it is not available.
  void StartSysInfo();
  // Reads the value `SubKeyRef` of the key `KeyName` under `KeyRoot` into
  // `KeyVal`; false (and `KeyVal` empty) when it cannot be read.
  bool GetKeyValue(uint32_t KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                   std::string& KeyVal);

  // Set by OK: the view should close the box.
  bool unloaded() const { return unloaded_; }
  // Called after a handler changed the box so that a view can refresh.
  std::function<void()> onChanged;

  // --- controls ---
  std::string caption;
  Control lblTitle;
  Control lblVersion;
  Control lblDescription{
      "The Tonkari MIDI Converter convert MIDI file to data for programming in C or ASM. "
      "This version is compatible that Tonkari v2.0."};
  Control lblDisclaimer{"Read the documentation for most details."};
  Control cmdOK{"OK"};  // default (Enter) and cancel (Esc) button
  Control cmdSysInfo{"&Infos système..."};

 private:
  // The viewer's command from the registry; empty when it cannot be found.
  std::string FindSysInfo();

  Host& host_;
  bool unloaded_ = false;
};

}  // namespace tonkari
