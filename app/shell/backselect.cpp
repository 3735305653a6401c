/*
 * Lets the operator pick a background picture, previews it in the proportions of the main window,
 * and on confirmation stores its path and loads it there. Choosing only fills PictureFile, the
 * size boxes and the preview; the database and the main window change in the save step alone. The
 * preview rectangle is pure arithmetic in placePreview, fed with the picture's size and the main
 * window's size at the moment of choosing.
 */
#include "app/shell/backselect.h"

#include "app/shell/kelbdm.h"
#include "app/shell/mainport.h"
#include "platform/core/paths.h"
#include "platform/ui/focus.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kelb {

namespace {
constexpr int kAreaWidth = 515;
constexpr int kAreaHeight = 340;

QImage readPicture(const QString& file) {
    QImageReader reader(file);
    QImage image = reader.read();
    if (image.isNull())
        ui::refuse(QStringLiteral("无法读取图片文件：%1\n%2").arg(file, reader.errorString()));
    return image;
}
} // namespace

// Sides are raised to at least 1, so an empty picture or a window lower than 51 pixels cannot
// cause a division by zero. The products are taken in 64 bits, since large pictures would overflow
// an int.
QRect placePreview(const QSize& picture, const QSize& window) {
    const long long w = std::max(1, picture.width()), h = std::max(1, picture.height());
    const long long W = std::max(1, window.width()), H = std::max(1, window.height() - 50);
    if (w > W || h > H) {
        // Compared as exact proportions against the area, so that neither side can pass its edge.
        if (w * kAreaHeight > h * kAreaWidth) {
            // The picture is relatively wider than the area, so its width fills the area and the
            // height follows. 2000 × 1000 on a 1024 × 768 window gives a height of 257 and a top
            // of 41.
            const int height = int(h * kAreaWidth / w);
            return QRect(0, (kAreaHeight - height) / 2, kAreaWidth, height);
        }
        // Otherwise the height fills the area and the picture is centred sideways.
        const int width = int(w * kAreaHeight / h);
        return QRect((kAreaWidth - width) / 2, 0, width, kAreaHeight);
    }
    // 257 and 170 are half the area's sides, so the free space is split evenly around the picture.
    // 400 × 300 on a 1024 × 768 window (718 usable) lands at left 156, top 98, and is scaled to
    // 189 × 142.
    const int left = int((W - w) * 257 / W), top = int((H - h) * 170 / H);
    long long width = w * kAreaHeight / H, height = h * kAreaHeight / H;
    // On a window wider than the area's proportions the scaled picture could pass the right edge.
    const long long roomW = kAreaWidth - left, roomH = kAreaHeight - top;
    if (width > roomW || height > roomH) {
        // Cross-multiplying finds the side that overshoots more; that side takes all its room and
        // the other shrinks with it. 1900 × 400 on a 1920 × 768 window starts as 899 × 189 at left
        // 2, with 513 of room, and ends as 513 × 107.
        if (width * roomH > height * roomW) {
            height = height * roomW / width;
            width = roomW;
        } else {
            width = width * roomH / height;
            height = roomH;
        }
    }
    return QRect(left, top, int(width), int(height));
}

TBackSelectForm::TBackSelectForm(QWidget* parent) : QDialog(parent) {
    setObjectName("BackSelectForm");
    setWindowTitle(QStringLiteral("软件主界面背景图片选择"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    ui::FocusFirstInputOnShow(this);
    // Both boxes only display: these starting values stand until a picture is chosen, and
    // placePreview never reads them.
    Edit1 = new QLineEdit(QStringLiteral("450"), this);
    Edit1->setObjectName("Edit1");
    Edit2 = new QLineEdit(QStringLiteral("300"), this);
    Edit2->setObjectName("Edit2");
    for (QLineEdit* e : {Edit1, Edit2}) {
        e->setReadOnly(true);
        e->setMaximumWidth(80);
    }
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedSize(523, 340);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    // The pixmap is stretched to the label's rectangle, so the proportions must come from the
    // geometry set in choose(). Until then the rectangle is empty and nothing shows.
    Image1->setScaledContents(true);
    Image1->setGeometry(0, 0, 0, 0);

    BitBtn1 = new QPushButton(QStringLiteral("选择背景图片"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setDefault(true);
    BitBtn3 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn3->setObjectName("BitBtn3");
    // Buttons in a dialog are auto-default unless told otherwise; switched off here, Enter goes to
    // 确定 even when one of these two has the focus.
    BitBtn1->setAutoDefault(false);
    BitBtn3->setAutoDefault(false);

    auto* sizes = new QHBoxLayout;
    sizes->addWidget(new QLabel(QStringLiteral("图片宽度"), this));
    sizes->addWidget(Edit1);
    sizes->addSpacing(16);
    sizes->addWidget(new QLabel(QStringLiteral("图片高度"), this));
    sizes->addWidget(Edit2);
    sizes->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addLayout(sizes);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { choose(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

int TBackSelectForm::prepareAndShow() { return ui::showModal(*this); }

void TBackSelectForm::choose() {
    QFileDialog dialog(this, QStringLiteral("选择背景图片"), paths::programFolder() + QStringLiteral("/背景图片"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("图片文件 (*.bmp *.dib *.ico *.jpg *.gif)"),
                           QStringLiteral("位图文件 (*.bmp *.dib)"), QStringLiteral("图标文件 (*.ico)"),
                           QStringLiteral("JPEG 图片 (*.jpg)"), QStringLiteral("GIF 图片 (*.gif)")});
    if (ui::showModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;

    PictureFile = dialog.selectedFiles().constFirst();
    const QImage image = readPicture(PictureFile);
    Image1->setPixmap(QPixmap::fromImage(image));
    Edit1->setText(QString::number(image.width()));
    Edit2->setText(QString::number(image.height()));
    // Without a main window to ask, the preview assumes a common screen size.
    const QSize window = m_main ? m_main->windowSize() : QSize(1024, 768);
    Image1->setGeometry(placePreview(image.size(), window));
}

// With no picture chosen, confirming just closes the dialog and leaves the stored path and the
// current background as they are.
void TBackSelectForm::save() {
    if (PictureFile.isEmpty()) {
        accept();
        return;
    }
    // Nothing is stored until the picture has been read.
    readPicture(PictureFile);
    db::Connection& conn = kelbDM().mainADOC;
    conn.transaction([&] {
        // The update has no condition, so every row of the table receives the path. The path is
        // bound as a parameter, so quotes in a file name cannot break the statement.
        conn.exec(QStringLiteral("update [用户信息] set [图片路径]=:filename"), {{"filename", PictureFile}});
    });
    // Reached after the transaction, so the window takes the picture once the path is stored.
    if (m_main) m_main->loadBackground(PictureFile);
    accept();
}

} // namespace kelb
