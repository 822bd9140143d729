// The About box shown from the main window: its texts, Enter and Esc, and
// the system information button on a system without the viewer.

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "about_dialog.h"
#include "form_views.h"
#include "test_window.h"

// Each test opens the box through the menu action, as a user would, and has to close it again from
// inside.
class AboutDialogTest : public QObject {
  Q_OBJECT

 private:
  // Opens About from the main window and runs `inside` on the box.
  static void WithAboutBox(TestWindow& t, const std::function<void(AboutDialog*)>& inside) {
    bool ran = false;
    // Queued before the trigger, which does not return while the box is open: the timer fires in
    // the event loop of the box's exec().
    QTimer::singleShot(0, [&] {
      auto* box = dynamic_cast<AboutDialog*>(QApplication::activeModalWidget());
      // A failed check leaves only this lambda; ran then stays false.
      QVERIFY(box);
      inside(box);
      ran = true;
    });
    t.window.widgets().mnuAbout->trigger();
    QVERIFY(ran);
  }

 private slots:
  void showsTheTexts() {
    TestWindow t(QDir::tempPath().toStdString());
    RegisterFormViews(t.host);
    WithAboutBox(t, [](AboutDialog* box) {
      QCOMPARE(box->windowTitle(), QString::fromUtf8("À propos de Tonkari MIDI Converter"));
      QCOMPARE(box->findChild<QLabel*>("lblTitle")->text(), QString("Tonkari MIDI Converter"));
      QCOMPARE(box->findChild<QLabel*>("lblVersion")->text(), QString::fromStdString("Version " + std::string(tonkari::kVersionText)));
      QVERIFY(box->findChild<QLabel*>("lblDescription")->text().startsWith("The Tonkari MIDI Converter convert MIDI"));
      QCOMPARE(box->findChild<QLabel*>("lblDisclaimer")->text(), QString("Read the documentation for most details."));
      QCOMPARE(box->sysInfoButton()->text(), QString::fromUtf8("&Infos système..."));
      QVERIFY(box->okButton()->isDefault());
      QVERIFY(box->isModal());
      // Closes the box, without which the trigger in WithAboutBox would never return.
      box->okButton()->click();
    });
  }

  // Qt Test runs enterAndEscClose once for each row added here.
  void enterAndEscClose_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
  }
  void enterAndEscClose() {
    QFETCH(int, key);
    TestWindow t(QDir::tempPath().toStdString());
    RegisterFormViews(t.host);
    bool stillOpen = true;
    WithAboutBox(t, [&](AboutDialog* box) {
      // Enter presses the default button, OK, and Esc arrives at reject(); both end in
      // cmdOK_Click.
      QTest::keyClick(box, Qt::Key(key));
      // Read here, while exec() has yet to return and the box still exists.
      stillOpen = box->isVisible();
    });
    QVERIFY(!stillOpen);
    QVERIFY(!QApplication::activeModalWidget());
  }

  void sysInfoSaysNotAvailableAndStaysOpen() {
    TestWindow t(QDir::tempPath().toStdString());
    RegisterFormViews(t.host);
    WithAboutBox(t, [&](AboutDialog* box) {
      // The message lands in the test host's list, checked below, and the box must survive it.
      box->sysInfoButton()->click();
      QVERIFY(box->isVisible());
      box->okButton()->click();
    });
    QCOMPARE(t.host.messages.size(), size_t(1));
    QCOMPARE(t.host.messages[0].text, std::string("Les informations système ne sont pas disponibles actuellement"));
    QCOMPARE(int(t.host.messages[0].icon), int(tonkari::Icon::None));
  }
};

// Supplies main(). The moc output is included below because a class with Q_OBJECT is defined in
// this .cpp file.
QTEST_MAIN(AboutDialogTest)
#include "about_dialog_test.moc"
