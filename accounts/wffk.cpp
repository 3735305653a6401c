/*
 * Takes a payment for one supplier or customer, stores it and prints it as a 付款单 slip.
 * OpenPaymentForm creates the dialog, has prepare fill it for the partner and runs it modally;
 * OpenMode then tells the number display, saving and printing which side they serve. Saving checks
 * the inputs, asks for confirmation and hands them to SavePayment, while printing only copies them
 * into a Fill and stores nothing. The report form creates its elements once in its constructor and
 * layout finds them again by name, so the QRLabel names tie the two together.
 */
#include "accounts/wffk.h"

#include "accounts/accountrules.h"
#include "app/shell/chineseupper.h"
#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "platform/core/clock.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"
#include "reference/docnumber.h"
#include "reference/parties.h"
#include "reference/spjbxx.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

using documents::PartnerSide;
using report::Element;

namespace {

// Millimetre rectangles of the payment document, inside its 10 mm margins (190 × 70 mm).
QRectF mm(double x, double y, double w, double h) {
    return {x, y, w, h};
}

Element framedLabel(const QString& name, const QRectF& rect, const QString& text,
                    report::Align align = report::Align::Left) {
    return Element::label(name, rect, text).framed().aligned(align, report::VAlign::Center);
}

// 5 March 2024 gives 2024年03月05日; an invalid date gives an empty string.
QString chineseDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy年MM月dd日"));
}

} // namespace

// Everything is placed in the title band, as tall as the 70 mm that the margins leave of the 90 mm
// page. Apart from the heading QRLabel1, the named elements are the ones layout fills; those with
// an empty name are fixed captions and frames.
TwffkreportForm::TwffkreportForm() {
    QuickRep1.page = report::PageSetup::custom(210, 90, 10);
    report::Band& t = QuickRep1.title;
    t.height = 70;
    t.add(Element::label("QRLabel1", mm(0, 0, 190, 8), "付  款  单")
              .aligned(report::Align::Center)
              .withFont({{}, 16, true}));
    t.add(Element::label("QRLabel2", mm(0, 9, 95, 5), {}));
    t.add(Element::label("QRLabel3", mm(95, 9, 95, 5), {}).aligned(report::Align::Right));
    // The payer and payee blocks: a vertical caption, then three captioned rows.
    const char* rows[] = {"全称", "联系电话", "联系地址"};
    // Side 0 is the payer at x = 0, side 1 the payee at x = 95. The widths of a block fill its
    // half: 8 + 20 + 67 = 95.
    for (int side = 0; side < 2; ++side) {
        const double x = side * 95;
        const char* caption[] = {side == 0 ? "付" : "收", "款", "人"};
        // One empty frame of 21 mm spans the three 7 mm rows, and the caption's characters are
        // laid over it as separate unframed labels.
        t.add(framedLabel({}, mm(x, 15, 8, 21), QString(), report::Align::Center));
        for (int i = 0; i < 3; ++i) {
            t.add(Element::label({}, mm(x, 16 + i * 6.5, 8, 6), caption[i]).aligned(report::Align::Center));
            t.add(framedLabel({}, mm(x + 8, 15 + i * 7, 20, 7), rows[i], report::Align::Center));
            // The payer's cells become QRLabel25 to 27 and the payee's 28 to 30: the payee's
            // phone, side 1 and row 1, is 25 + 3 + 1 = 29. The layout method computes the same
            // numbers, so a change here has to be made there too.
            t.add(framedLabel(QStringLiteral("QRLabel%1").arg(25 + side * 3 + i),
                              mm(x + 28, 15 + i * 7, 67, 7), {}));
        }
    }
    // The amount row starts where the blocks end, 15 + 21 = 36, and fills the width: 8 + 20 + 97 +
    // 20 + 45 = 190.
    t.add(framedLabel({}, mm(0, 36, 8, 12), "金额", report::Align::Center));
    t.add(framedLabel({}, mm(8, 36, 20, 12), "人民币\n(大写)", report::Align::Center));
    t.add(framedLabel("QRLabel31", mm(28, 36, 97, 12), {}));
    t.add(framedLabel({}, mm(125, 36, 20, 12), "付款金额", report::Align::Center));
    t.add(framedLabel("QRLabel32", mm(145, 36, 45, 12), {}, report::Align::Right));
    // A single frame for payment method and note; the four labels after it lie inside without
    // frames of their own.
    t.add(framedLabel({}, mm(0, 48, 190, 7), {}));
    t.add(Element::label({}, mm(1, 49, 20, 5), "付款方式："));
    t.add(Element::label("QRLabel33", mm(21, 49, 74, 5), {}));
    t.add(Element::label({}, mm(96, 49, 20, 5), "附加说明："));
    t.add(Element::label("QRLabel34", mm(116, 49, 74, 5), {}));
    t.add(Element::label({}, mm(1, 57, 16, 5), "经办人："));
    t.add(Element::label("QRLabel35", mm(17, 57, 78, 5), {}));
    t.add(Element::label({}, mm(96, 57, 16, 5), "操作员："));
    t.add(Element::label("QRLabel36", mm(112, 57, 78, 5), {}));
}

// Overwrites the texts of existing elements and adds none, so one form can be laid out repeatedly.
// Each call writes all fields of the Fill, which leaves nothing over from the call before.
report::LaidOutReport TwffkreportForm::layout(const Fill& f) {
    auto set = [this](const char* name, const QString& text) { QuickRep1.element(name).text = text; };
    set("QRLabel2", "开票日期：" + chineseDate(f.date));
    set("QRLabel3", "单号：" + f.number + "    ");
    // The order must match the constructor's sides, payer first.
    const Party* parties[] = {&f.payer, &f.payee};
    for (int side = 0; side < 2; ++side) {
        QuickRep1.element(QStringLiteral("QRLabel%1").arg(25 + side * 3)).text = parties[side]->name;
        QuickRep1.element(QStringLiteral("QRLabel%1").arg(26 + side * 3)).text = parties[side]->phone;
        QuickRep1.element(QStringLiteral("QRLabel%1").arg(27 + side * 3)).text = parties[side]->address;
    }
    QString capitals;
    // The capitals come back through the second argument; QRLabel32 shows the same amount in
    // figures with two decimals.
    AmountToChineseUpper(0, capitals, f.amount);
    set("QRLabel31", capitals);
    set("QRLabel32", f.amount.toString(2));
    set("QRLabel33", f.method);
    set("QRLabel34", f.note);
    set("QRLabel35", f.handler);
    set("QRLabel36", f.operatorName);
    return report::layoutReport(QuickRep1);
}

void TwffkreportForm::preview(const Fill& fill) {
    report::ShowReportPreview(layout(fill));
}

namespace accounts {

// Our own side of the slip, from the first row of 用户信息. Without a row the party is empty and its
// cells print blank.
TwffkreportForm::Party organisationParty() {
    db::Statement s(kelbDM().mainADOC, "select [用户名称],[联系电话],[联系地址] from [用户信息] limit 1");
    if (!s.next()) return {};
    return {s.value(0).toString(), s.value(1).toString(), s.value(2).toString()};
}

// Looks up only phone and address. The name is kept as given, so a partner that is not in the
// table still prints by name, with the other two cells blank.
TwffkreportForm::Party partnerParty(PartnerSide side, const QString& name) {
    const reference::PartyTraits& t = reference::partyTraits(
        side == PartnerSide::Customer ? reference::PartyKind::Customer : reference::PartyKind::Supplier);
    // Table and column names cannot be bound as parameters, so they come from the traits; the
    // partner's name is bound, and quotes in it do no harm.
    db::Statement s(
        kelbDM().mainADOC,
        QStringLiteral("select [联系电话],[联系地址] from [%1] where [%2]=:mc").arg(t.table, t.nameColumn));
    s.bind({{"mc", name}});
    if (!s.next()) return {name, {}, {}};
    return {name, s.value(0).toString(), s.value(1).toString()};
}

} // namespace accounts

// Creates the widgets and connections only. The lists, starting values and texts that depend on
// the side come from prepare, which has to run before the dialog is shown.
TwffkForm::TwffkForm(QWidget* parent) : QDialog(parent) {
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    auto* partner = new QGroupBox(this);
    Label2 = new QLabel(partner);
    Label2->setObjectName("Label2");
    Label9 = new QLabel(partner);
    Label9->setObjectName("Label9");
    Label9->setStyleSheet("color: blue; font-weight: bold; font-size: 16px");
    auto* partnerRow = new QHBoxLayout(partner);
    partnerRow->addWidget(Label2);
    partnerRow->addWidget(Label9, 1);
    Label10 = new QLabel(this);
    Label10->setObjectName("Label10");
    Label10->setStyleSheet("color: red");
    Label11 = new QLabel(this);
    Label11->setObjectName("Label11");
    Label11->setStyleSheet("color: red");
    CurrencyEdit1 = new ui::CurrencyEdit(this);
    CurrencyEdit1->setObjectName("CurrencyEdit1");
    DateEdit1 = new ui::DateEdit(this);
    DateEdit1->setObjectName("DateEdit1");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    SpeedButton1 = ui::chooserButton(this, "SpeedButton1", "付款方式设置", ComboBox1);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName("ComboBox2");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "打印");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "确定");
    BitBtn3 = ui::namedButton(this, "BitBtn3", "退出");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("欠款金额：", this), 0, 0);
    grid->addWidget(Label10, 0, 1);
    grid->addWidget(new QLabel("单    号：", this), 0, 2);
    grid->addWidget(Label11, 0, 3);
    grid->addWidget(new QLabel("付款金额：", this), 1, 0);
    grid->addWidget(CurrencyEdit1, 1, 1);
    grid->addWidget(new QLabel("付款日期：", this), 1, 2);
    grid->addWidget(DateEdit1, 1, 3);
    grid->addWidget(new QLabel("付款方式：", this), 2, 0);
    auto* method = new QHBoxLayout;
    method->addWidget(ComboBox1, 1);
    method->addWidget(SpeedButton1);
    grid->addLayout(method, 2, 1);
    grid->addWidget(new QLabel("经 办 人：", this), 2, 2);
    grid->addWidget(ComboBox2, 2, 3);
    grid->addWidget(new QLabel("附加说明：", this), 3, 0);
    grid->addWidget(Edit1, 3, 1, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(partner);
    layout->addLayout(grid);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2, BitBtn3}));
    setFixedSize(ui::designSize(560, 260));
    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);

    // The number depends on the date, so a change of date computes it anew.
    connect(DateEdit1, &ui::DateEdit::dateChanged, this, [this] { showNumber(); });
    // List 3 is also the one prepare loads into ComboBox1; both calls must name the same list.
    connect(SpeedButton1, &QPushButton::clicked, this,
            ui::guarded([this] { OpenPickListEditor(3, ComboBox1); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { print(); }));
    ui::SetMainButton(this, BitBtn2);
    ui::EscapePresses(this, BitBtn3);
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

// Translates OpenMode, which prepare sets to 1 or 2. With another value there is no side: no
// number is shown and the slip's payer and payee stay blank.
std::optional<PartnerSide> TwffkForm::side() const {
    if (OpenMode == 1) return PartnerSide::Supplier;
    if (OpenMode == 2) return PartnerSide::Customer;
    return std::nullopt;
}

// Shows a preview of the number, or nothing while the side is unset or the date invalid. Saving
// does not pass this text on, but printing puts it on the slip.
void TwffkForm::showNumber() {
    const std::optional<PartnerSide> s = side();
    Label11->setText(s && DateEdit1->date().isValid()
                         ? accounts::previewPaymentNumber(kelbDM().mainADOC, *s, DateEdit1->date())
                         : QString());
}

void TwffkForm::prepare(PartnerSide s, const QString& partner) {
    db::Connection& conn = kelbDM().mainADOC;
    reference::fillPickListBox(*ComboBox1, 3);
    ComboBox2->clear();
    db::Statement employees(conn, "select [员工姓名] from [员工信息] order by rowid");
    while (employees.next())
        ComboBox2->addItem(employees.value(0).toString());
    const bool supplier = s == PartnerSide::Supplier;
    // Set before the date further down, because setDate can emit dateChanged and showNumber then
    // needs the side.
    OpenMode = supplier ? 1 : 2;
    const Decimal balance = accounts::partnerBalance(conn, s, partner);
    Edit1->clear();
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    // No handler is preselected, so that the user has to name one before saving.
    ComboBox2->setCurrentIndex(-1);
    // Proposes the whole balance as the amount; a balance of 120.5 also shows as 120.50元 in
    // Label10.
    CurrencyEdit1->setValue(balance);
    DateEdit1->setDate(clock::today());
    Label9->setText(partner);
    Label10->setText(balance.toString(2) + "元");
    Label2->setText(supplier ? "供货商名称：" : "  客户名称：");
    setWindowTitle(supplier ? "付款单（供货商）" : "付款单（客户）");
    // Called directly as well, since setting a date the edit already holds need not emit
    // dateChanged.
    showNumber();
}

// Checks run in order, handler, date, then amount, and focus goes to the offending field. There is
// no return after refuse: the method relies on it not coming back, otherwise a refused input would
// go on to be stored.
void TwffkForm::save() {
    if (ComboBox2->currentText().trimmed().isEmpty()) {
        ComboBox2->setFocus();
        ui::refuse("经办人不能为空！");
    }
    if (!DateEdit1->date().isValid()) {
        DateEdit1->setFocus();
        ui::refuse("付款日期不是有效的日期！");
    }
    const Decimal amount = ui::checkedNumber(CurrencyEdit1, "付款金额");
    // Asked after the checks, so only accepted inputs reach the question. Answering no keeps the
    // dialog open with its inputs.
    if (!ui::confirm("单据保存后不能再修改，是否确认保存！\n\n管理员可以在往来帐目中整单删除错误的单据！"))
        return;
    if (const std::optional<PartnerSide> s = side()) {
        try {
            // The partner is read back from Label9, where prepare put it. The handler is chosen in
            // the dialog, whereas the operator is whoever the session names.
            accounts::SavePayment(kelbDM().mainADOC, *s,
                                  {DateEdit1->date(), Label9->text(), amount, ComboBox1->currentText(),
                                   ComboBox2->currentText(), session().OperatorName, Edit1->text()});
        } catch (const reference::NumberRefused& full) {
            // When no number can be given, the reason is shown and accept is not reached, so the
            // dialog stays open for another date or a cancel.
            ui::refuse(full.message());
        }
    }
    accept();
}

// Prints what the dialog holds now, saved or not. Unlike saving it does not insist on a handler or
// a valid date; either is simply left blank on the slip.
void TwffkForm::print() {
    const std::optional<PartnerSide> s = side();
    TwffkreportForm::Fill f;
    f.date = DateEdit1->date();
    f.number = Label11->text();
    if (s) {
        const TwffkreportForm::Party org = accounts::organisationParty();
        const TwffkreportForm::Party partner = accounts::partnerParty(*s, Label9->text());
        // We pay a supplier, but on a customer's slip the customer is the payer and we are the
        // payee.
        f.payer = *s == PartnerSide::Supplier ? org : partner;
        f.payee = *s == PartnerSide::Supplier ? partner : org;
    }
    f.amount = ui::checkedNumber(CurrencyEdit1, "付款金额");
    f.method = ComboBox1->currentText().trimmed();
    f.note = Edit1->text().trimmed();
    f.handler = ComboBox2->currentText().trimmed();
    f.operatorName = session().OperatorName;
    report.preview(f);
}

// The dialog lives on the stack, so it has to be finished when showModal returns; prepare comes
// first because the constructor leaves the side unset.
void OpenPaymentForm(PartnerSide side, const QString& partner, QWidget* parent) {
    TwffkForm form(parent);
    form.prepare(side, partner);
    ui::showModal(form);
}

} // namespace kelb
