// Source-wide rule: message boxes have one door (kelb::ui::prompt), so every refusal can be scripted in tests.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Collects the .cpp and .h files below the listed folders of the source tree. The tests are not
// among them, and a new top-level folder is covered only once it is added here.
QStringList sourceFiles() {
    QStringList out;
    for (const char* dir : {"platform", "app", "reference", "purchasing", "sales", "outpatient", "inventory",
                            "accounts", "schema", "tools"}) {
        QDirIterator it(QStringLiteral(KELB_SOURCE_DIR "/") + dir, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) out << it.next();
    }
    return out;
}
} // namespace

TEST(Conventions, OnlyThePromptLayerUsesMessageBoxes) {
    const QStringList files = sourceFiles();
    // With a wrong source path the list would be empty and the loop below would pass without
    // reading anything.
    ASSERT_FALSE(files.isEmpty());
    // The word boundaries keep longer identifiers that contain the name from matching.
    const QRegularExpression box(QStringLiteral("\\bQMessageBox\\b"));
    for (const QString& f : files) {
        if (f.endsWith("platform/ui/prompt.cpp")) continue;
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.toStdString();
        EXPECT_FALSE(box.match(QString::fromUtf8(file.readAll())).hasMatch())
            << f.toStdString() << " uses QMessageBox; go through kelb::ui::prompt";
    }
}
