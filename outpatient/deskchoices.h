#pragma once
// What the outpatient forms share for their choice boxes: drop-down lists, the doctor list filled when it
// drops down, and the fee of a registration type and the amount of a charge item looked up by name.
#include "platform/core/decimal.h"
#include "platform/db/connection.h"

#include <QComboBox>
#include <functional>
#include <optional>

namespace kelb::outpatient {

// A drop-down list (no typing) whose items may be filled just before it opens: `beforeDrop` runs as a
// guarded handler, and a refusal in it (ui::Abort) keeps the list closed.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent, const char* name);
    void setBeforeDrop(std::function<void()> fill) { m_beforeDrop = std::move(fill); }
    void showPopup() override;

private:
    std::function<void()> m_beforeDrop;
};

// Clears the box and fills it with the 医师姓名 of the doctors of the department, in table order.
void FillDoctors(QComboBox& box, db::Connection& conn, const QString& department);
// The doctor box's drop-down: "请首先选择医师所在科室！" (focus to the department box) without a department.
void DropDownDoctors(QComboBox& doctors, QComboBox& department, db::Connection& conn);

// The 挂号价格 of the first registration type of that name; nothing when there is none.
std::optional<Decimal> RegistrationFee(db::Connection& conn, const QString& type);
// The 收费金额 of the first charge item of that name; nothing when there is none.
std::optional<Decimal> ChargeItemAmount(db::Connection& conn, const QString& item);

} // namespace kelb::outpatient
