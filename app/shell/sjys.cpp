/*
 * Compacts the database from a single button, and builds the read-only note that the compaction
 * and clearing windows share. The work runs in the click handler itself, behind a progress box,
 * and a successful run ends with a notice and closes the dialog.
 */
#include "app/shell/sjys.h"

#include "app/shell/kelbdm.h"
#include "app/shell/maintenance.h"
#include "app/shell/ysgc.h"
#include "platform/ui/prompt.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

QPlainTextEdit* maintenanceNote(const QString& text, QWidget* parent) {
    auto* memo = new QPlainTextEdit(text, parent);
    memo->setObjectName("Memo1");
    memo->setReadOnly(true);
    QPalette palette = memo->palette();
    // Background and text change as a pair, so the note stays readable under whatever colours the
    // desktop gives its tool tips.
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    memo->setPalette(palette);
    return memo;
}

TsjysForm::TsjysForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TsjysForm");
    setWindowTitle("数据压缩");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Memo1 =
        maintenanceNote("随着数据的不断增加，数据库文件会越来越大。压缩数据库可以减小文件，加快查询速度。\n\n"
                        "压缩之前，请先关闭除主窗口以外的所有窗口。",
                        this);
    BitBtn1 = new QPushButton("开始压缩", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    setFixedSize(380, 220);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { runCompaction(); }));
}

void TsjysForm::runCompaction() {
    {
        TysgcForm progress(this);
        progress.showProgress("压缩数据", "正在压缩，请稍候......");
        // Only maintenance::Error is turned into a message here; other exceptions pass on to the
        // guard set in the constructor.
        try {
            maintenance::compact(kelbDM());
        } catch (const maintenance::Error& e) {
            // The box is declared outside the try and is still alive in the handler, so it is
            // closed by hand to keep it from standing beside the message.
            progress.close();
            ui::refuse(e.message(), ui::Icon::Exclamation);
        }
    }
    ui::notice("恭喜，您已经压缩数据成功！");
    accept();
}

} // namespace kelb
