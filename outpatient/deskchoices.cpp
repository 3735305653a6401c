/*
 * Fills the desk's doctor list and looks up the amounts for a registration type or charge item.
 * DropDownList calls m_beforeDrop ahead of each opening, which lets a list be loaded at the moment
 * it is needed.
 */
#include "outpatient/deskchoices.h"

#include "platform/ui/prompt.h"

namespace kelb::outpatient {

DropDownList::DropDownList(QWidget* parent, const char* name) : QComboBox(parent) {
    setObjectName(name);
    setEditable(false);
    setMinimumContentsLength(8);
}

void DropDownList::showPopup() {
    // Stays false when the callback leaves by an exception, so the popup opens only after the
    // callback has run to its end.
    bool ready = false;
    ui::runGuarded([&] {
        if (m_beforeDrop) m_beforeDrop();
        ready = true;
    });
    if (ready) QComboBox::showPopup();
}

void FillDoctors(QComboBox& box, db::Connection& conn, const QString& department) {
    db::Statement st(conn, "select [医师姓名] from [医师] where [所在科室]=:szks order by [编号]");
    st.bind({{"szks", department}});
    QStringList names;
    while (st.next())
        names << st.value(0).toString();
    // The names are read first, so a failing query leaves the box as it was.
    box.clear();
    box.addItems(names);
    // Adding items to an empty box selects the first; no doctor may be chosen by default.
    box.setCurrentIndex(-1);
}

void DropDownDoctors(QComboBox& doctors, QComboBox& department, db::Connection& conn) {
    const QString name = department.currentText().trimmed();
    if (name.isEmpty()) {
        department.setFocus();
        ui::refuse(QStringLiteral("请首先选择医师所在科室！"), ui::Icon::Exclamation);
    }
    FillDoctors(doctors, conn, name);
}

namespace {
// The SQL must take the name as mc and give the amount in its first column. An unknown name gives
// nullopt, which callers can tell from an amount of 0.
std::optional<Decimal> firstAmount(db::Connection& conn, const QString& sql, const QString& name) {
    db::Statement st(conn, sql);
    st.bind({{"mc", name}});
    if (!st.next()) return std::nullopt;
    return Decimal::fromVariant(st.value(0));
}
} // namespace

std::optional<Decimal> RegistrationFee(db::Connection& conn, const QString& type) {
    return firstAmount(conn, "select [挂号价格] from [挂号信息] where [挂号名称]=:mc order by [编号] limit 1",
                       type);
}

std::optional<Decimal> ChargeItemAmount(db::Connection& conn, const QString& item) {
    return firstAmount(conn, "select [收费金额] from [收费项目] where [项目名称]=:mc order by [编号] limit 1",
                       item);
}

} // namespace kelb::outpatient
