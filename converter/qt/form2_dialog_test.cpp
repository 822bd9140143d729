// Clicks the player dialog's real widgets offscreen.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/form1.h"
#include "form2_dialog.h"
#include "form_views.h"
#include "testing/scripted_host.h"
#include "qt_host.h"

// Drives the dialog with simulated clicks and typing, and checks both what the widgets show of the
// model and what the model takes from them. Three tests build the dialog themselves over a
// ScriptedHost; the last one reaches it through QtHost and the registered views.
class Form2DialogTest : public QObject {
  Q_OBJECT

 private:
  // Looks a widget up by type and object name. A missing one ends the whole run, so the callers
  // use the pointer without a check.
  template <typename Widget>
  Widget* Find(QDialog& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget) qFatal("no widget %s", name);
    return widget;
  }

 private slots:
  void showsTheModelAndFeedsItInput() {
    tonkari::ScriptedHost host("/prog");
    tonkari::Form2 form(host, "/prog");
    form.Form_Load();
    Form2Dialog dialog(form, nullptr);
    dialog.show();

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tonkari MIDI Converter v3.2"));
    QCOMPARE(Find<QLabel>(dialog, "lblheading")->text(), QStringLiteral("Made file for Tonkari Player"));
    auto* txtfile = Find<QLineEdit>(dialog, "txtfile");
    QCOMPARE(txtfile->text(), QStringLiteral("Myfile"));
    QCOMPARE(txtfile->maxLength(), 8);
    QCOMPARE(Find<QLineEdit>(dialog, "txt_compositor")->maxLength(), 24);
    QVERIFY(Find<QLineEdit>(dialog, "txt_file1")->isReadOnly());
    QVERIFY(Find<QRadioButton>(dialog, "opt_stereo")->isChecked());
    QCOMPARE(Find<QPushButton>(dialog, "cmd_file1")->text(), QStringLiteral("Channel n°1"));

    // The preset "Myfile" would take six of the eight characters.
    txtfile->clear();
    QTest::keyClicks(txtfile, "Tune_12345");  // the box takes 8 characters
    QCOMPARE(form.txtfile.caption, std::string("Tune_123"));
    // Checks that the line break stays "\n" and that the accented letter reaches the model as
    // UTF-8.
    Find<QPlainTextEdit>(dialog, "txt_commentaires")->setPlainText(QStringLiteral("one\ntwo é"));
    QCOMPARE(form.txt_commentaires.caption, std::string("one\ntwo é"));

    QTest::mouseClick(Find<QRadioButton>(dialog, "opt_mono"), Qt::LeftButton);
    QVERIFY(form.opt_mono.checked);
    // Mono has no use for the second channel, so its button and field stay disabled until stereo
    // is chosen again.
    QVERIFY(!Find<QPushButton>(dialog, "cmd_file2")->isEnabled());
    QVERIFY(!Find<QLineEdit>(dialog, "txt_file2")->isEnabled());
    QTest::mouseClick(Find<QRadioButton>(dialog, "opt_stereo"), Qt::LeftButton);
    QVERIFY(Find<QPushButton>(dialog, "cmd_file2")->isEnabled());
  }

  void channelButtonsAndCreated() {
    tonkari::ScriptedHost host("/prog");
    // The one scripted answer is for the click on cmd_file1.
    host.openAnswers = {tonkari::FileChoice{"/music/a.asm", "a.asm"}};
    tonkari::Form2 form(host, "/prog");
    form.Form_Load();
    Form2Dialog dialog(form, nullptr);
    dialog.show();
    QTest::mouseClick(Find<QPushButton>(dialog, "cmd_file1"), Qt::LeftButton);
    QCOMPARE(Find<QLineEdit>(dialog, "txt_file1")->text(), QStringLiteral("/music/a.asm"));

    // The save dialog is cancelled: the error path's message.
    QTest::mouseClick(Find<QPushButton>(dialog, "Command1"), Qt::LeftButton);
    QCOMPARE(host.messages.size(), size_t(1));
    QCOMPARE(host.messages[0].title, std::string("Process aborded"));
    // After the aborted run the button has to be ready for another try.
    QVERIFY(Find<QPushButton>(dialog, "Command1")->isEnabled());
  }

  void closeEndsTheDialog() {
    tonkari::ScriptedHost host("/prog");
    tonkari::Form2 form(host, "/prog");
    form.Form_Load();
    Form2Dialog dialog(form, nullptr);
    dialog.show();
    QTest::mouseClick(Find<QPushButton>(dialog, "Command2"), Qt::LeftButton);
    QVERIFY(form.closed());
    QVERIFY(!dialog.isVisible());
    // The dialog reports Accepted even when nothing was made: refresh() knows only this one
    // result.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  // The main window's button shows this dialog modally through the Qt host.
  void playerButtonShowsTheDialog() {
    tonkari::QtHost host("/prog");
    RegisterFormViews(host);
    tonkari::Form1 main(host);
    QString shown;
    // cmdplayer_Click() blocks in the dialog's event loop, so the look at the title and the
    // closing click are queued beforehand and run inside that loop. Without the click the call
    // would not return.
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      // With no modal window `shown` stays empty, and the comparison at the end fails.
      if (!modal) return;
      shown = modal->windowTitle();
      QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    });
    main.cmdplayer_Click();
    QCOMPARE(shown, QStringLiteral("Tonkari MIDI Converter v3.2"));
  }
};

QTEST_MAIN(Form2DialogTest)
#include "form2_dialog_test.moc"
