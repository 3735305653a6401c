// The settings windows reached from the main window: background picture and input method.
#include "app/shell/backselect.h"
#include "app/shell/srf.h"
#include "tests/program/drive.h"

#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QSettings>

using namespace kelb;
using test::click;

namespace {

// Checks the settings windows from the bare placement rule up to what they leave in storage. The
// placement tests call placePreview directly. The background tests run the dialog from the tool
// bar with a nested file dialog, then compare its fields, the stored path and the main window's
// picture. The input method tests let the dialog write the ini file and read the setting back. In
// the dialog tests a handler is queued before the action that opens the window, which then runs
// inside that action.
TEST(PreviewPlacement, CasesOfTheRule) {
    struct Case {
        const char* label;
        QSize picture, window;
        QRect preview;
    };
    // A large picture fills one side of the 515 by 340 area and is centred on the other, with
    // fractions dropped. For 2000×1000 the width is 515, the height 515 × 1000 / 2000 = 257 and
    // the top (340 − 257) / 2 = 41. For 1000×2000 the height is 340, the width 170 and the left
    // edge (515 − 170) / 2 = 172.
    const Case cases[] = {
        {"large and wide", {2000, 1000}, {1024, 768}, {0, 41, 515, 257}},
        {"large and tall", {1000, 2000}, {1024, 768}, {172, 0, 170, 340}},
        // Whole-number quotients would call this picture no wider than the window and make it 646 wide.
        {"wide, quotients equal", {1900, 1000}, {1280, 1024}, {0, 34, 515, 271}},
        // Narrower than a wide window but wider than the preview area.
        {"between the window's and the area's proportions", {2400, 1500}, {1920, 1117}, {0, 9, 515, 321}},
        {"small, placed as on the window", {450, 300}, {1024, 768}, {144, 98, 213, 142}},
        {"small on a wide window, shrunk to the edge", {1900, 1000}, {1920, 1080}, {2, 4, 513, 270}},
    };
    for (const Case& c : cases) EXPECT_EQ(placePreview(c.picture, c.window), c.preview) << c.label;
}

TEST(PreviewPlacement, NeverPassesTheArea) {
    for (QSize window : {QSize(800, 600), QSize(1024, 768), QSize(1920, 1080), QSize(3440, 1440), QSize(1080, 1920)})
        for (int w = 1; w <= 4000; w += 97)
            for (int h = 1; h <= 4000; h += 89) {
                const QRect r = placePreview({w, h}, window);
                // A side may shrink to 0 but not below it: a picture 1 wide and 3917 high, scaled
                // down to 340 high, is less than one pixel wide.
                const bool inside = r.x() >= 0 && r.y() >= 0 && r.x() + r.width() <= 515 &&
                                    r.y() + r.height() <= 340 && r.width() >= 0 && r.height() >= 0;
                // The loops try 9450 combinations, so the first failure ends the test and names
                // its sizes.
                ASSERT_TRUE(inside) << w << "x" << h << " in " << window.width() << "x"
                                              << window.height() << " -> " << r.x() << "," << r.y() << " "
                                              << r.width() << "x" << r.height();
            }
}

class BackgroundTest : public test::ProgramTest {
protected:
    void SetUp() override {
        // The base class writes the installation settings, so it runs before the program is
        // started at the end of this method.
        ProgramTest::SetUp();
        picture = db.folder() + "/背景.png";
        // 300×200 differs from the 450 and 300 that the dialog shows with no picture chosen, so a
        // changed field is recognisable.
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        ASSERT_TRUE(img.save(picture));
        startAndSignIn();
    }
    // The background dialog from the tool bar; `step` acts on it and must close it.
    void withDialog(std::function<void(TBackSelectForm&)> step) {
        // Queued before the click, since the dialog runs inside it; done() afterwards shows that
        // the step really ran.
        modals.then<TBackSelectForm>(std::move(step));
        click(program.mainWindow()->toolButton("背景图片"));
        EXPECT_TRUE(modals.done());
    }
    // Call it inside a dialog step, just before the click on BitBtn1. An empty name cancels the
    // file dialog.
    void expectFileDialogChoosing(const QString& file) {
        // The name is captured by value because the handler runs after this method has returned.
        modals.then<QFileDialog>([file](QFileDialog& d) {
            EXPECT_EQ(d.directory().absolutePath(), QDir(paths::programFolder()).absolutePath())
                << "the folder 背景图片 does not exist, so the dialog starts at its parent";
            EXPECT_EQ(d.nameFilters().size(), 5);
            if (file.isEmpty()) {
                d.reject();
                return;
            }
            d.selectFile(file);
            // QFileDialog declares accept as protected while QDialog has it public. The call
            // through the base is virtual and still runs the file dialog's own version.
            static_cast<QDialog&>(d).accept(); // as the dialog's 打开 button does
        });
    }
    // Reads the database and not the dialog, so it shows what was really stored; a null comes back
    // as an empty string.
    QString storedPath() { return db.scalar("select [图片路径] from [用户信息]").toString(); }
    QString picture;
};

TEST_F(BackgroundTest, NoPictureEverChosenOnlyCloses) {
    withDialog([](TBackSelectForm& f) {
        EXPECT_EQ(f.windowTitle(), "软件主界面背景图片选择");
        EXPECT_EQ(f.Edit1->text(), "450");
        EXPECT_EQ(f.Edit2->text(), "300");
        EXPECT_EQ(f.Panel1->size(), QSize(523, 340));
        click(f.BitBtn2);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(storedPath().isEmpty());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(BackgroundTest, ChosenPictureIsPreviewedStoredAndShown) {
    // Kept from before the choice, to show below that the main window did not already have a
    // picture of 300×200.
    const QSize before = program.mainWindow()->Image1->pixmap().size();
    withDialog([&](TBackSelectForm& f) {
        expectFileDialogChoosing(picture);
        click(f.BitBtn1);
        EXPECT_EQ(f.PictureFile, picture);
        EXPECT_EQ(f.Edit1->text(), "300");
        EXPECT_EQ(f.Edit2->text(), "200");
        EXPECT_EQ(f.Image1->geometry(), placePreview({300, 200}, program.mainWindow()->size()));
        EXPECT_TRUE(storedPath().isEmpty()) << "nothing is stored before 确定";
        click(f.BitBtn2);
    });
    EXPECT_EQ(storedPath(), picture);
    EXPECT_NE(before, QSize(300, 200));
    EXPECT_EQ(program.mainWindow()->Image1->pixmap().size(), QSize(300, 200));

    // The dialog keeps its values; a cancelled file dialog and 取消 change nothing.
    withDialog([&](TBackSelectForm& f) {
        EXPECT_EQ(f.Edit1->text(), "300");
        // The empty name makes the file dialog cancel, and the picture chosen earlier must stay
        // selected.
        expectFileDialogChoosing({});
        click(f.BitBtn1);
        EXPECT_EQ(f.PictureFile, picture);
        click(f.BitBtn3);
    });
    EXPECT_EQ(storedPath(), picture);
}

TEST_F(BackgroundTest, UnreadablePictureIsRefusedAndNeverStored) {
    const QString broken = db.folder() + "/坏图.jpg";
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The name ends in .jpg but the content is no picture, so the file exists and still cannot be
    // loaded.
    f.write("no jpeg here");
    f.close();
    withDialog([&](TBackSelectForm& d) {
        expectFileDialogChoosing(broken);
        click(d.BitBtn1);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(prompts.last().contains(broken)) << prompts.last().toStdString();
        EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);
        // The refused path stays in the dialog, so BitBtn2 meets the same file again: a second
        // prompt appears, the dialog stays open and nothing is stored.
        EXPECT_EQ(d.PictureFile, broken);
        click(d.BitBtn2); // tries the file again
        EXPECT_EQ(prompts.shown().size(), 2u);
        EXPECT_TRUE(d.isVisible());
        click(d.BitBtn3);
    });
    EXPECT_TRUE(storedPath().isEmpty());
}

class InputMethodTest : public test::ProgramTest {
protected:
    void TearDown() override {
        // The variable belongs to the whole process and would otherwise reach the tests that
        // follow.
        qunsetenv("QT_IM_MODULE");
        ProgramTest::TearDown();
    }
    QString iniText() {
        QFile f(paths::iniFile());
        // A file that cannot be opened gives an empty text, so the contains checks fail plainly.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(InputMethodTest, ChosenMethodIsWrittenForTheNextStart) {
    // Set before the dialog opens, since the method it offers first comes from this variable.
    qputenv("QT_IM_MODULE", "fcitx");
    startAndSignIn();
    modals.then<TsrfForm>([](TsrfForm& f) {
        EXPECT_EQ(f.windowTitle(), "设置输入法");
        EXPECT_FALSE(f.ComboBox1->isEditable());
        EXPECT_EQ(f.ComboBox1->findText("fcitx"), 0);
        EXPECT_EQ(f.Label2->text(), "注：软件重启后输入法设置生效！");
        click(f.BitBtn1);
    });
    program.mainWindow()->menuItem("N7")->trigger();
    EXPECT_TRUE(iniText().contains("[kelb]"));
    EXPECT_TRUE(iniText().contains("Input=fcitx"));
    EXPECT_EQ(readInputMethodSetting(), "fcitx");
    EXPECT_EQ(test::modeOf(paths::iniFile()), 0600u) << "the file is its owner's only";
}

TEST_F(InputMethodTest, NoMethodOfferedWritesAnEmptyName) {
    // With these three unset the dialog has no method to offer and its list stays empty.
    qunsetenv("QT_IM_MODULE");
    qunsetenv("GTK_IM_MODULE");
    qunsetenv("XMODIFIERS");
    // An old value is stored first, so the empty name read at the end proves that it was
    // overwritten.
    writeInputMethodSetting("old");
    TsrfForm form;
    EXPECT_EQ(form.ComboBox1->count(), 0);
    modals.then<TsrfForm>([](TsrfForm& f) { click(f.BitBtn1); });
    form.prepareAndShow();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(readInputMethodSetting(), "");
}

TEST_F(InputMethodTest, CancelKeepsTheSetting) {
    writeInputMethodSetting("ibus");
    TsrfForm form;
    // BitBtn2 cancels in this dialog, so the value written above must come back unchanged.
    modals.then<TsrfForm>([](TsrfForm& f) { click(f.BitBtn2); });
    form.prepareAndShow();
    EXPECT_EQ(readInputMethodSetting(), "ibus");
}

} // namespace
