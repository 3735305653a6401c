/*
 * Clears the document data from a single button. The progress box goes up,
 * maintenance::clearDocuments works on the main connection, and the notice and accept follow only
 * when it returns normally; an exception skips both, so the dialog stays open.
 */
#include "app/shell/sjql.h"

#include "app/shell/kelbdm.h"
#include "app/shell/maintenance.h"
#include "app/shell/sjys.h"
#include "app/shell/ysgc.h"
#include "platform/ui/prompt.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

TsjqlForm::TsjqlForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TsjqlForm");
    setWindowTitle("数据清理");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Memo1 = maintenanceNote("数据只能清理一次，请慎重清理！\n\n"
                            "清理将删除挂号、收费、明细划价收费、采购、销售、调拨和报损报溢等单据数据。\n\n"
                            "基本资料（商品、客户、供货商、仓库、员工等）将保留，如不需要，请自行删除。",
                            this);
    BitBtn1 = new QPushButton("开始清理", this);
    BitBtn1->setObjectName("BitBtn1");
    // Push buttons in a dialog are auto-default, so without this Enter could start the clearing.
    BitBtn1->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    setFixedSize(380, 240);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { runClearing(); }));
}

void TsjqlForm::runClearing() {
    {
        // The box lives in an inner block so that it is gone before the notice appears.
        TysgcForm progress(this);
        progress.showProgress("清理数据", "正在清理，请稍候......");
        maintenance::clearDocuments(kelbDM().mainADOC); // an error closes the box and is shown by the guard
    }
    ui::notice("数据清理完毕！");
    accept();
}

} // namespace kelb
