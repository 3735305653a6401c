/*
 * Stores and deletes registrations, desk charges and itemised charges, each inside one transaction
 * opened by inTransaction. Both charge saves run checkCharge first, then write the header row,
 * then one detail row per line through a reused statement, and last empty their work table. The
 * itemised save also calls documents::SaveDocument between the checks and its header row, so the
 * sale document and the charge stand or fall together.
 */
#include "outpatient/charges.h"

#include "outpatient/receiptnumber.h"

namespace kelb::outpatient {

namespace {

// One hook for the whole process, empty until set. It is returned by reference so that the setter
// can replace it and inTransaction can call it.
std::function<void()>& beforeCommitHook() {
    static std::function<void()> hook;
    return hook;
}

// The hook runs as the last step of the transaction's body, so an exception from it undoes the
// work of fn just as one from fn itself would.
template <typename Fn> void inTransaction(db::Connection& conn, Fn&& fn) {
    conn.transaction([&] {
        fn();
        if (beforeCommitHook()) beforeCommitHook()();
    });
}

// Time of day on the 24-hour clock, such as 14:05:09; the date column is bound separately from the
// same QDateTime.
QString timeText(const QDateTime& at) {
    return at.time().toString(QStringLiteral("hh:mm:ss"));
}

// The refusals a desk and an itemised charge share, in the order the forms ask them; the number is checked
// against what the series' table holds now.
void checkCharge(db::Connection& conn, ReceiptSeries series, const QString& number, const QString& patient,
                 const QString& department, bool hasLines, const QString& noLinesText) {
    if (patient.trimmed().isEmpty()) throw ChargeRefused(QStringLiteral("姓名不能为空！"), ChargeField::Name);
    if (department.trimmed().isEmpty())
        throw ChargeRefused(QStringLiteral("科室不能为空！"), ChargeField::Department);
    if (!fitsReceiptNumber(number))
        throw ChargeRefused(
            QStringLiteral("流水号%1超出了每天9999张收据的范围，今天不能再保存收费！").arg(number),
            ChargeField::Number, true);
    // Each series asks its own table, so one number may stand in both 门诊收费 and 划价收费 without being
    // refused.
    const QVariant taken = conn.scalar(series == ReceiptSeries::Desk
                                           ? QStringLiteral("select 1 from [门诊收费] where [流水号]=:lsh")
                                           : QStringLiteral("select 1 from [划价收费] where [流水号]=:lsh"),
                                       {{"lsh", number}});
    // A valid value means that a row with this number was found.
    if (taken.isValid())
        throw ChargeRefused(QStringLiteral("重复的流水号，请执行数据压缩功能！"), ChargeField::Number, true);
    // Asked last, so a taken number is reported even when there are no lines.
    if (!hasLines) throw ChargeRefused(noLinesText, ChargeField::Lines);
}

} // namespace

// Applies to every later transaction here; an empty function switches the hook off again.
void setChargeBeforeCommitHook(std::function<void()> hook) {
    beforeCommitHook() = std::move(hook);
}

qint64 SaveRegistration(db::Connection& conn, const Registration& r) {
    const QString department = r.department.trimmed(), type = r.type.trimmed();
    // These checks need nothing from the database, so they run before the transaction is opened.
    if (department.isEmpty())
        throw ChargeRefused(QStringLiteral("挂号科室不能为空！"), ChargeField::RegistrationDepartment);
    if (type.isEmpty())
        throw ChargeRefused(QStringLiteral("挂号类型不能为空！"), ChargeField::RegistrationType);
    qint64 key = 0;
    inTransaction(conn, [&] {
        conn.exec("insert into [门诊挂号] ([挂号日期],[挂号时间],[挂号科室],[挂号名称],[操作者]) "
                  "values(:ghrq,:ghsj,:ghks,:ghmc,:czz)",
                  {{"ghrq", r.at.date()},
                   {"ghsj", timeText(r.at)},
                   {"ghks", department},
                   {"ghmc", type},
                   {"czz", r.operatorName}});
        // Read straight after the insert, before the hook can run a statement of its own that
        // might change the last id.
        key = conn.lastInsertId();
    });
    return key;
}

void SaveDeskCharge(db::Connection& conn, const DeskCharge& c) {
    inTransaction(conn, [&] {
        checkCharge(conn, ReceiptSeries::Desk, c.number, c.patient, c.department, !c.lines.empty(),
                    QStringLiteral("收费项目不能为空！"));
        conn.exec(
            "insert into [门诊收费] ([流水号],[姓名],[诊疗科室],[接诊医师],[收费日期],[收费时间],[收费员]) "
            "values(:lsh,:xm,:zlks,:jzys,:sfrq,:sfsj,:sfy)",
            {{"lsh", c.number},
             {"xm", c.patient.trimmed()},
             {"zlks", c.department.trimmed()},
             {"jzys", c.doctor.trimmed()},
             {"sfrq", c.at.date()},
             {"sfsj", timeText(c.at)},
             {"sfy", c.cashier}});
        db::Statement line(
            conn, "insert into [门诊收费明细] ([流水号],[收费项目],[收费金额]) values(:lsh,:sfxm,:sfje)");
        // The statement is reset before each binding so that the run for the previous line is
        // finished.
        for (const DeskChargeLine& l : c.lines) {
            line.reset();
            line.bind({{"lsh", c.number}, {"sfxm", l.item}, {"sfje", l.amount.toVariant()}});
            line.exec();
        }
        // There is no where clause: the whole work table goes, whatever receipt its rows were
        // meant for. Inside the transaction, a failed save leaves those rows in place.
        conn.exec("delete from [临时门诊收费明细]");
    });
}

QString SaveItemisedCharge(db::Connection& conn, const ItemisedCharge& c) {
    QString saleNumber;
    inTransaction(conn, [&] {
        checkCharge(conn, ReceiptSeries::Itemised, c.number, c.patient, c.department, !c.lines.empty(),
                    QStringLiteral("药品项目不能为空！"));
        // The warehouse is asked after the shared refusals because checkCharge knows nothing of
        // it.
        const QString warehouse = c.warehouse.trimmed();
        if (warehouse.isEmpty())
            throw ChargeRefused(QStringLiteral("药库名称不能为空！"), ChargeField::Warehouse);

        // The sale document first: its number refusal comes before any row of the charge.
        documents::DocumentHeader h;
        h.date = c.at.date();
        h.partner = c.patient.trimmed();
        h.warehouse = warehouse;
        h.handler = c.doctor.trimmed();
        h.operatorName = c.cashier;
        // Due and paid both take the total, so the document has nothing outstanding. The total is
        // used as the caller gives it, not added up from the lines.
        h.due = c.total;
        h.paid = c.total;
        try {
            saleNumber = documents::SaveDocument(conn, documents::DocumentKind::Sale, h, c.lines);
        } catch (const documents::DocumentRefused& refused) {
            // Turned into the refusal type the charge forms handle, with no field because none of
            // their boxes is at fault. Throwing it from inside the lambda also abandons the
            // transaction.
            throw ChargeRefused(refused.text(), ChargeField::None, true);
        }

        // The sale number is not among these columns; the caller gets it as the return value.
        conn.exec("insert into [划价收费] ([流水号],[科室],[日期],[姓名],[医师],[时间],[收费员]) "
                  "values(:lsh,:ks,:rq,:xm,:ys,:sj,:sfy)",
                  {{"lsh", c.number},
                   {"ks", c.department.trimmed()},
                   {"rq", c.at.date()},
                   {"xm", c.patient.trimmed()},
                   {"ys", c.doctor.trimmed()},
                   {"sj", timeText(c.at)},
                   {"sfy", c.cashier}});
        db::Statement line(
            conn, "insert into [划价收费明细] ([流水号],[药品编码],[药品名称],[型号规格],[数量],[单位],"
                  "[单价],[收费金额]) values(:lsh,:ypbm,:ypmc,:xhgg,:sl,:dw,:dj,:sfje)");
        // The same lines went to SaveDocument, so charge and sale document list the same goods,
        // quantities and prices.
        for (const documents::DocumentLine& l : c.lines) {
            line.reset();
            line.bind({{"lsh", c.number},
                       {"ypbm", l.goodsCode},
                       {"ypmc", l.goodsName},
                       {"xhgg", l.spec},
                       {"sl", l.quantity.toVariant()},
                       {"dw", l.unit},
                       {"dj", l.price.toVariant()},
                       {"sfje", l.amount.toVariant()}});
            line.exec();
        }
        conn.exec("delete from [临时单据]");
    });
    return saleNumber;
}

// Lines go before the header, so no line is left without its charge between the two statements. An
// unknown number deletes nothing and raises no refusal.
void DeleteDeskCharge(db::Connection& conn, const QString& number) {
    inTransaction(conn, [&] {
        conn.exec("delete from [门诊收费明细] where [流水号]=:lsh", {{"lsh", number}});
        conn.exec("delete from [门诊收费] where [流水号]=:lsh", {{"lsh", number}});
    });
}

void DeleteRegistration(db::Connection& conn, qint64 key) {
    inTransaction(conn, [&] { conn.exec("delete from [门诊挂号] where [编号]=:bh", {{"bh", key}}); });
}

void VoidItemisedCharge(db::Connection& conn, const QString& number) {
    inTransaction(conn, [&] {
        conn.exec("delete from [划价收费明细] where [流水号]=:lsh", {{"lsh", number}});
        // With the header gone, checkCharge no longer finds the number and would accept it again.
        conn.exec("delete from [划价收费] where [流水号]=:lsh", {{"lsh", number}});
    });
}

} // namespace kelb::outpatient
