/*
 * Tests the viewer's two halves separately: how a file becomes text, and how the window presents a
 * given text. The reading tests write real files into a temporary folder, while the window test
 * passes its text in directly and needs no file on disk.
 */
#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "viewer_text.h"
#include "viewer_window.h"

class ViewerTest : public QObject {
  Q_OBJECT

 private:
  // Shared by the whole run and deleted with the test object. Rows that write the same name
  // replace the earlier contents.
  QTemporaryDir dir_;

  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    // A fixture that cannot be written ends the whole run, since the results after it would mean
    // nothing.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write fixture");
    return path;
  }

 private slots:
  // Qt Test pairs this with readsText by name and runs that once per row. The column names must
  // match those in QFETCH.
  void readsText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("crlf lines") << QByteArray(";Tempo for this channel: 120\r\nchannel:\r\n\tdc.b\t255\r\n")
                                << QString(";Tempo for this channel: 120\nchannel:\n\tdc.b\t255\n");
    QTest::newRow("lone cr and lf") << QByteArray("a\rb\nc") << QString("a\nb\nc");
    // The literal is split because a hex escape takes in every hex digit after it, and the "e"
    // would become part of it.
    QTest::newRow("single-byte accents") << QByteArray("Dur\xe9" "e") << QString::fromUtf8("Durée");
    QTest::newRow("empty file") << QByteArray() << QString();
  }
  void readsText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const ViewerText read = ReadViewerText(writeFile("song.asm", bytes));
    QVERIFY(read.ok);
    QCOMPARE(read.text, shown);
  }

  void missingFileIsAnError() {
    const QString path = dir_.filePath("gone.asm");
    const ViewerText read = ReadViewerText(path);
    QVERIFY(!read.ok);
    QVERIFY2(read.error.contains(path), qPrintable(read.error));
  }

  void windowIsReadOnlyMonospaceAndNamedAfterTheFile() {
    ViewerWindow window(dir_.filePath("Song.h"), "//Tempo for this channel: 93\n");
    window.show();
    QCOMPARE(window.windowTitle(), QString("Song.h"));
    QVERIFY(window.editor()->isReadOnly());
    // The system's fixed font, whatever face it maps to: some monospace faces
    // are not flagged fixed-pitch, so the face itself proves nothing.
    QCOMPARE(window.editor()->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QCOMPARE(window.editor()->toPlainText(), QString("//Tempo for this channel: 93\n"));
    // Sends real key events, so the read-only state is tested by its effect as well as by its
    // flag.
    QTest::keyClicks(window.editor(), "typed");
    QCOMPARE(window.editor()->toPlainText(), QString("//Tempo for this channel: 93\n"));
  }
};

QTEST_MAIN(ViewerTest)
#include "viewer_test.moc"
