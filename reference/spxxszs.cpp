/*
 * Edits one goods record, for the goods window or for a caller that wants the new item handed
 * over. A prepare method fills the boxes and sets CallerMode, CategoryId and IsNewRecord, which
 * save() later reads to choose between insert and update. The chooser buttons open the pick-list
 * editor, the category picker and the price list, which write back into the boxes here. save()
 * checks the boxes, stores the record, refreshes an open goods list and then passes the item on.
 */
#include "reference/spxxszs.h"

#include "app/shell/kelbdm.h"
#include "app/shell/srf.h"
#include "platform/core/numbertext.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"
#include "reference/categorytree.h"
#include "reference/goods.h"
#include "reference/spjbxx.h"
#include "reference/spsjlb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

namespace {
QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}
} // namespace

TspxxszsForm::TspxxszsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("商品信息设置");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    GroupBox1 = new QGroupBox("商品信息", this);
    GroupBox1->setObjectName("GroupBox1");
    Edit1 = lineEdit(GroupBox1, "Edit1");
    // Read-only, so its text comes from the picker or a prepare method, together with CategoryId.
    Edit1->setReadOnly(true);
    Edit1->setToolTip("点击后面按钮选择所属类别");
    SpeedButton5 = ui::chooserButton(GroupBox1, "SpeedButton5", "选择所属类别", Edit1);
    Edit2 = lineEdit(GroupBox1, "Edit2");
    Edit3 = lineEdit(GroupBox1, "Edit3");
    Edit8 = lineEdit(GroupBox1, "Edit8");
    ComboBox2 = new QComboBox(GroupBox1);
    ComboBox2->setObjectName("ComboBox2");
    // A specification may be typed freely, and NoInsert keeps Enter from adding the typed text to
    // the box. The unit box below is not editable, so a unit has to come from its list.
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    SpeedButton1 = ui::chooserButton(GroupBox1, "SpeedButton1", "设置规格型号", ComboBox2);
    ComboBox3 = new QComboBox(GroupBox1);
    ComboBox3->setObjectName("ComboBox3");
    SpeedButton2 = ui::chooserButton(GroupBox1, "SpeedButton2", "设置商品单位", ComboBox3);
    Edit7 = lineEdit(GroupBox1, "Edit7");
    Edit4 = lineEdit(GroupBox1, "Edit4");
    ui::FilterNumericKey(Edit4);
    ui::EmptyEditToZero(Edit4);
    CurrencyEdit1 = new ui::CurrencyEdit(GroupBox1);
    CurrencyEdit1->setObjectName("CurrencyEdit1");
    CurrencyEdit2 = new ui::CurrencyEdit(GroupBox1);
    CurrencyEdit2->setObjectName("CurrencyEdit2");
    SpeedButton4 = ui::chooserButton(GroupBox1, "SpeedButton4", "设置商品售价", CurrencyEdit2);
    Edit5 = lineEdit(GroupBox1, "Edit5");
    Edit6 = lineEdit(GroupBox1, "Edit6");
    applyStartupInputMethod({Edit2, Edit3, Edit5, Edit6});

    auto* grid = new QGridLayout(GroupBox1);
    const auto row = [&](int r, const char* caption, QWidget* box, QWidget* button = nullptr) {
        grid->addWidget(new QLabel(caption, GroupBox1), r, 0);
        // A box without a button spans columns 1 and 2, so its right edge lines up with the
        // chooser buttons of the other rows.
        grid->addWidget(box, r, 1, 1, button ? 1 : 2);
        if (button) grid->addWidget(button, r, 2);
    };
    row(0, "所属类别", Edit1, SpeedButton5);
    row(1, "商品编号", Edit2);
    row(2, "商品名称", Edit3);
    row(3, "简    拼", Edit8);
    row(4, "规格型号", ComboBox2, SpeedButton1);
    row(5, "单    位", ComboBox3, SpeedButton2);
    row(6, "批准文号", Edit7);
    row(7, "库存下限", Edit4);
    row(8, "预设进价", CurrencyEdit1);
    row(9, "预设售价", CurrencyEdit2, SpeedButton4);
    row(10, "生产厂商", Edit5);
    row(11, "备    注", Edit6);
    grid->setColumnMinimumWidth(1, 240);

    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    // The chooser drops down over the dialog, outside the layout.
    Panel1 = new reference::CategoryPicker(reference::RootPick::WhenLeaf, this);
    // Built after CurrencyEdit2, because it keeps that pointer and a pick writes the price there.
    priceList = new TspsjlbForm(CurrencyEdit2, this);

    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    // textChanged fires for setText() and clear() as well as for typing, so each change of the
    // name replaces initials entered by hand.
    connect(Edit3, &QLineEdit::textChanged, this,
            [this](const QString& name) { Edit8->setText(reference::PinyinInitials(name)); });
    // Number and caption are set together: save() tests the caption for emptiness but stores the
    // number.
    connect(Panel1, &reference::CategoryPicker::picked, this, [this](qint32 id, const QString& caption) {
        CategoryId = id;
        Edit1->setText(caption);
    });
    connect(SpeedButton5, &QPushButton::clicked, this, ui::guarded([this] { openCategoryPicker(); }));
    connect(SpeedButton1, &QPushButton::clicked, this,
            ui::guarded([this] { OpenPickListEditor(1, ComboBox2); }));
    connect(SpeedButton2, &QPushButton::clicked, this,
            ui::guarded([this] { OpenPickListEditor(2, ComboBox3); }));
    connect(SpeedButton4, &QPushButton::clicked, this, ui::guarded([this] { openSalePrices(); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn2);
}

// Runs before a record's values are put in, since refilling drops the current choice of both
// boxes. The editable box also has its text emptied.
void TspxxszsForm::fillLists() {
    reference::fillPickListBox(*ComboBox2, 1);
    reference::fillPickListBox(*ComboBox3, 2);
    ComboBox2->setEditText({});
}

// Edit2 is left out because prepareNewFor() has already put the proposed code there. Edit8 comes
// after Edit3, whose change recomputes it. The two combo boxes are emptied by fillLists().
void TspxxszsForm::clearBoxes() {
    for (QLineEdit* e : {Edit1, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8})
        e->clear();
    CurrencyEdit1->setValue(0);
    CurrencyEdit2->setValue(0);
}

void TspxxszsForm::prepareNew() {
    prepareNewFor(1);
}

// With mode 1 the item is just stored; with 2 or 3 save() also passes it to HandOver. The proposed
// code can be changed, so save() tests it for duplicates.
void TspxxszsForm::prepareNewFor(int callerMode) {
    fillLists();
    Edit2->setText(reference::NextGoodsCode(kelbDM().mainADOC));
    clearBoxes();
    CallerMode = callerMode;
    // No category yet; Edit1 is empty too, so save() refuses until one is picked.
    CategoryId = -1;
    Panel1->hide();
    IsNewRecord = 1;
    Edit2->setEnabled(true);
}

// Copies the current row of the list into the boxes, so the list needs one.
void TspxxszsForm::prepareEdit(const db::Dataset& goodsList) {
    fillLists();
    // Set as text, so a specification missing from the pick list is kept. A unit missing from its
    // list gives index -1 instead, and save() then asks for one.
    ComboBox2->setEditText(goodsList.text("规格型号"));
    ComboBox3->setCurrentIndex(ComboBox3->findText(goodsList.text("单位")));
    const int categoryId = goodsList.value("类别编号").toInt();
    // The row holds the category's number, so its caption is looked up. If that comes back empty,
    // save() refuses until a category is picked.
    Edit1->setText(
        kelbDM()
            .mainADOC.scalar("select [商品类型] from [商品类型] where [编号]=:bh", {{"bh", categoryId}})
            .toString());
    Edit2->setText(goodsList.text("商品编号"));
    Edit3->setText(goodsList.text("商品名称")); // recomputes 简拼; the stored one is put in below
    Edit4->setText(numberText(goodsList.value("最低库存")));
    Edit5->setText(goodsList.text("生产厂商"));
    Edit6->setText(goodsList.text("备注"));
    Edit7->setText(goodsList.text("批准文号"));
    Edit8->setText(goodsList.text("简拼"));
    CurrencyEdit1->setValue(Decimal::fromVariant(goodsList.value("预设进价")));
    CurrencyEdit2->setValue(Decimal::fromVariant(goodsList.value("预设售价")));
    CallerMode = 1;
    CategoryId = categoryId;
    Panel1->hide();
    IsNewRecord = 0;
    // gather() carries no separate key of the record, so the code has to stay as loaded for the
    // update.
    Edit2->setEnabled(false);
}

// Edit1 sits inside the group box while the picker is a child of the dialog, hence mapTo() into
// dialog coordinates. The picker starts under the box, reaches at least to the right edge of the
// button, and is at most 280 high. In a dialog 300 high with the box ending at 60 it gets min(280,
// 236) = 236.
void TspxxszsForm::openCategoryPicker() {
    const QPoint at = Edit1->mapTo(this, QPoint(0, Edit1->height()));
    const int width = SpeedButton5->mapTo(this, QPoint(SpeedButton5->width(), 0)).x() - at.x();
    Panel1->setGeometry(at.x(), at.y(), std::max(width, ui::designWidth(240)),
                        std::min(280, height() - at.y() - 4));
    Panel1->open();
}

// The prices belong to a goods code, so one must be entered first. Mode 1 makes a pick go into
// CurrencyEdit2.
void TspxxszsForm::openSalePrices() {
    const QString code = Edit2->text().trimmed();
    if (code.isEmpty()) {
        Edit2->setFocus();
        ui::refuse("请输入商品编号！", ui::Icon::Exclamation);
    }
    priceList->prepare(code);
    priceList->CallerMode = 1;
    ui::showModal(*priceList);
}

reference::GoodsFields TspxxszsForm::gather() {
    reference::GoodsFields g;
    g.code = Edit2->text().trimmed();
    g.name = Edit3->text().trimmed();
    g.unit = ComboBox3->currentText().trimmed();
    g.spec = ComboBox2->currentText().trimmed();
    g.approvalNo = Edit7->text().trimmed();
    g.maker = Edit5->text().trimmed();
    g.note = Edit6->text().trimmed();
    g.initials = Edit8->text().trimmed();
    // Text that does not parse would become 0 here, but save() has checked the box before calling
    // this.
    g.lowerLimit = Decimal::parse(Edit4->text().trimmed()).value_or(Decimal());
    g.purchasePrice = CurrencyEdit1->value();
    g.salePrice = CurrencyEdit2->value();
    g.categoryId = CategoryId;
    return g;
}

// The checks run from the top box down and stop at the first refusal, so nothing is stored until
// they have passed. They rely on ui::refuse leaving the function.
void TspxxszsForm::save() {
    // The focus moves before the message, as nothing after ui::refuse runs.
    const auto refuseAt = [](QWidget* box, const QString& text, ui::Icon icon = ui::Icon::Error) {
        box->setFocus();
        ui::refuse(text, icon);
    };
    if (Edit1->text().trimmed().isEmpty()) refuseAt(Edit1, "所属类别不能为空！");
    if (Edit2->text().trimmed().isEmpty()) refuseAt(Edit2, "商品编号不能为空！");
    if (Edit3->text().trimmed().isEmpty()) refuseAt(Edit3, "商品名称不能为空！");
    if (ComboBox3->currentText().trimmed().isEmpty()) refuseAt(ComboBox3, "单位不能为空！");
    db::Connection& conn = kelbDM().mainADOC;
    // Asked for new records alone; when editing, the code is already in the table as the record's
    // own.
    if (IsNewRecord == 1 && reference::goodsCodeExists(conn, Edit2->text().trimmed()))
        refuseAt(Edit2, "重复的商品编号！", ui::Icon::Exclamation);
    // An empty lower limit counts as 0 and is written into the box so that the number check finds
    // a value.
    if (Edit4->text().isEmpty()) Edit4->setText("0");
    // The lower limit is stored to four places.
    ui::checkedNumber(Edit4, "库存下限", 4, ui::Sign::NotNegative);
    ui::checkedNumber(CurrencyEdit1, "预设进价", ui::Sign::NotNegative);
    ui::checkedNumber(CurrencyEdit2, "预设售价", ui::Sign::NotNegative);

    const reference::GoodsFields goods = gather();
    if (IsNewRecord == 1)
        reference::insertGoods(conn, goods);
    else
        reference::updateGoods(conn, goods);
    // The goods list shows the saved item; its filter stays.
    db::Dataset& list = kelbDM().ADODS_spxx;
    // The dialog can also be opened while the goods window is closed; then there is no list to
    // refresh.
    if (list.isOpen()) list.requery();
    if ((CallerMode == 2 || CallerMode == 3) && HandOver) {
        reference::NewGoodsLine line{goods.code,  goods.name,       goods.spec, goods.unit,
                                     goods.maker, goods.approvalNo, goods.note, goods.purchasePrice};
        // Comes after the record is stored, so the receiver gets an existing item. The mode is
        // shifted by one: 2 is passed as 1, and 3 as 2.
        HandOver(line, CallerMode - 1);
    }
    accept();
}

} // namespace kelb
