/*
 * Supplies the settings for transfer and loss documents and hands them to the shared dialogs
 * through four thin form classes, which add only window titles and captions.
 */
#include "inventory/bsbyzjsp.h"
#include "inventory/kcdbzjsp.h"

namespace kelb {

namespace {

const inventory::GoodsDialogKind& transferKind() {
    // Initialised by position: no line remark, but the quantity is limited to the batch. The pairs
    // are column index and width.
    static const inventory::GoodsDialogKind kind{"临时新增借货单",
                                                 "ADODS_tmpxzjhd",
                                                 false,
                                                 true,
                                                 {{1, 105}, {2, 50}, {3, 65}, {4, 50}, {5, 65}, {6, 65}}};
    return kind;
}

const inventory::GoodsDialogKind& lossKind() {
    // The flags are the reverse of the transfer kind, and the remark brings a seventh width.
    static const inventory::GoodsDialogKind kind{
        "临时新增报损单",
        "ADODS_tmpxzbsd",
        true,
        false,
        {{1, 90}, {2, 40}, {3, 60}, {4, 40}, {5, 60}, {6, 60}, {7, 90}}};
    return kind;
}

} // namespace

TkcdbxgspForm::TkcdbxgspForm(QWidget* parent) : LineDialog(transferKind(), parent) {
    setWindowTitle("商品信息（库存调拨）");
}

TkcdbzjspForm::TkcdbzjspForm(TkcdbxgspForm* lineDialog, QWidget* parent)
    : AddGoodsDialog(transferKind(), lineDialog, parent) {
    setWindowTitle("增加商品（库存调拨）");
    LineCaption = EditCaption = QStringLiteral("商品信息（库存调拨）");
}

TbsbyxgspForm::TbsbyxgspForm(QWidget* parent) : LineDialog(lossKind(), parent) {
    setWindowTitle("商品信息");
}

TbsbyzjspForm::TbsbyzjspForm(TbsbyxgspForm* lineDialog, QWidget* parent)
    : AddGoodsDialog(lossKind(), lineDialog, parent) {
    setWindowTitle("增加商品（商品报损）");
    // Unlike transfers, staging and editing get different captions.
    LineCaption = QStringLiteral("商品信息（商品报损）");
    EditCaption = QStringLiteral("修改商品信息");
}

} // namespace kelb
