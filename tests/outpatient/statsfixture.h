#pragma once
// What the statistics tests share: a few days of desk charges, itemised charges and registrations, written
// into the tables and kept as plain values, and the sums a person would work out from those values by hand
// (in exact decimals, independent of the SQL under test).
#include "app/shell/session.h"
#include "platform/core/clock.h"
#include "platform/core/decimal.h"
#include "platform/ui/dateedit.h"
#include "tests/reference/fixture.h"
#include "tests/support/reports.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kelb::test {

inline Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromUtf8(text));
}

struct Line {
    QString item; // a charge item, or for drug lines the goods name
    const char* amount;
};

struct DeskCharge {
    QString no, name, department, doctor, date, cashier;
    std::vector<Line> lines;
};

struct ItemisedCharge {
    QString no, department, date, name, doctor, cashier;
    std::vector<Line> lines;
};

struct Registration {
    QString date, department, type, operatorName;
};

struct RegistrationType {
    QString name;
    const char* fee;
};

// A count and an amount, as a statistics row holds them.
struct Tally {
    qint64 count = 0;
    Decimal amount;
    bool operator==(const Tally& o) const { return count == o.count && amount == o.amount; }
};
inline void PrintTo(const Tally& t, std::ostream* os) {
    *os << "{" << t.count << ", " << t.amount.toString().toStdString() << "}";
}

using Rows = std::vector<std::pair<QString, Tally>>;

inline void PrintTo(const Rows& rows, std::ostream* os) {
    for (const auto& [name, t] : rows) {
        *os << name.toStdString() << "=";
        PrintTo(t, os);
        *os << " ";
    }
}

// The range every test counts over; the fixture also holds rows on either side of it.
inline const QDate kFrom(2024, 5, 1);
inline const QDate kTo(2024, 5, 5);

inline bool inRange(const QString& date) {
    return date >= kFrom.toString("yyyy-MM-dd") && date <= kTo.toString("yyyy-MM-dd");
}

struct ChargeFixture {
    std::vector<QString> departments{"内科", "外科"};
    std::vector<QString> operators{"甲", "乙"};
    std::vector<QString> doctors{"王医生", "李医生"};
    std::vector<DeskCharge> desk{
        {"2405010001",
         "张三",
         "内科",
         "王医生",
         "2024-05-01",
         "甲",
         {{"诊查费", "3.00"}, {"血常规", "15.00"}, {"注射费", "0.10"}}},
        {"2405020001", "张三", "外科", "李医生", "2024-05-02", "乙", {{"换药", "10.00"}, {"注射费", "0.20"}}},
        {"2405020002", "李四", "内科", "王医生", "2024-05-02", "甲", {{"诊查费", "3.00"}}},
        {"2405030001", "王五", "内科", "", "2024-05-03", "乙", {}},
        {"2405030002", "赵六", "外科", "李医生", "2024-05-03", "甲", {{"换药", "5.00"}, {"退费", "-5.00"}}},
        {"2405040001", "张三", "内科", "王医生", "2024-05-04", "乙", {{"诊查费", "0.05"}}},
        {"2405050001", "孙八", "外科", "", "2024-05-05", "甲", {{"注射费", "0.10"}, {"注射费", "0.20"}}},
        {"2404300001", "李四", "内科", "王医生", "2024-04-30", "甲", {{"CT", "300.00"}}},
        {"2405060001", "钱七", "内科", "王医生", "2024-05-06", "甲", {{"血常规", "15.00"}}},
    };
    std::vector<ItemisedCharge> itemised{
        {"2405010001",
         "内科",
         "2024-05-01",
         "张三",
         "王医生",
         "甲",
         {{"阿莫西林", "25.00"}, {"头孢拉定", "8.30"}}},
        {"2405020001", "外科", "2024-05-02", "孙八", "李医生", "乙", {{"维生素C", "0.30"}}},
        {"2405020002", "内科", "2024-05-02", "孙八", "王医生", "甲", {{"阿莫西林", "12.50"}}},
        {"2405030001", "外科", "2024-05-03", "周九", "李医生", "乙", {}},
        {"2404300001", "内科", "2024-04-30", "张三", "王医生", "甲", {{"阿莫西林", "99.00"}}},
    };
    // In table order; the second "普通门诊" is not the fee a registration of that name is valued at.
    std::vector<RegistrationType> types{
        {"普通门诊", "1.00"}, {"专家门诊", "5.00"}, {"急诊", "0"}, {"普通门诊", "2.00"}, {"复诊", "0.50"}};
    std::vector<QString> items{"诊查费", "血常规", "换药", "注射费", "CT", "换药"};
    std::vector<Registration> registrations{
        {"2024-05-01", "内科", "普通门诊", "甲"}, {"2024-05-01", "外科", "普通门诊", "乙"},
        {"2024-05-02", "内科", "专家门诊", "甲"}, {"2024-05-02", "内科", "急诊", "乙"},
        {"2024-05-03", "外科", "特需门诊", "甲"}, {"2024-05-04", "内科", "专家门诊", "乙"},
        {"2024-05-05", "外科", "普通门诊", "甲"}, {"2024-04-30", "内科", "普通门诊", "甲"},
    };

    void write(TestDatabase& db) const {
        for (const QString& d : departments)
            db.insert("科室", {{"科室名称", d}});
        for (const QString& o : operators)
            db.addOperator(o, "pw");
        for (std::size_t i = 0; i < doctors.size(); ++i)
            db.insert("医师", {{"医师姓名", doctors[i]}, {"所在科室", departments[i % departments.size()]}});
        for (const RegistrationType& t : types)
            db.insert("挂号信息", {{"挂号名称", t.name}, {"挂号价格", dec(t.fee).toDouble()}});
        for (const QString& item : items)
            db.insert("收费项目", {{"项目名称", item}, {"收费金额", 1.0}});
        for (const DeskCharge& c : desk) {
            db.insert("门诊收费", {{"流水号", c.no},
                                   {"姓名", c.name},
                                   {"诊疗科室", c.department},
                                   {"接诊医师", c.doctor},
                                   {"收费日期", c.date},
                                   {"收费时间", "09:00:00"},
                                   {"收费员", c.cashier}});
            for (const Line& l : c.lines)
                db.insert("门诊收费明细",
                          {{"流水号", c.no}, {"收费项目", l.item}, {"收费金额", dec(l.amount).toDouble()}});
        }
        int code = 0;
        for (const ItemisedCharge& c : itemised) {
            db.insert("划价收费", {{"流水号", c.no},
                                   {"科室", c.department},
                                   {"日期", c.date},
                                   {"姓名", c.name},
                                   {"医师", c.doctor},
                                   {"时间", "10:00:00"},
                                   {"收费员", c.cashier}});
            for (const Line& l : c.lines)
                db.insert("划价收费明细", {{"流水号", c.no},
                                           {"药品编码", QString::number(++code)},
                                           {"药品名称", l.item},
                                           {"型号规格", "10mg"},
                                           {"数量", 1},
                                           {"单位", "盒"},
                                           {"单价", dec(l.amount).toDouble()},
                                           {"收费金额", dec(l.amount).toDouble()}});
        }
        for (const Registration& r : registrations)
            db.insert("门诊挂号", {{"挂号日期", r.date},
                                   {"挂号时间", "08:30:00"},
                                   {"挂号科室", r.department},
                                   {"挂号名称", r.type},
                                   {"操作者", r.operatorName}});
    }

    // The fee a registration of that type is valued at: the first type row of the name, else nothing.
    std::optional<Decimal> feeOf(const QString& type) const {
        for (const RegistrationType& t : types)
            if (t.name == type) return dec(t.fee);
        return std::nullopt;
    }
};

// Adds a tally under a name, keeping the names in the order first met.
inline void addTo(Rows& rows, const QString& name, qint64 count, const Decimal& amount) {
    for (auto& [n, t] : rows)
        if (n == name) {
            t.count += count;
            t.amount += amount;
            return;
        }
    rows.push_back({name, {count, amount}});
}

inline Tally totalOf(const Rows& rows) {
    Tally t;
    for (const auto& [n, r] : rows) {
        t.count += r.count;
        t.amount += r.amount;
    }
    return t;
}

// The rows with an amount (those a window shows), sorted by name for comparison.
inline Rows shown(Rows rows) {
    Rows out;
    for (auto& r : rows)
        if (!r.second.amount.isZero()) out.push_back(r);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// The rows of ADODS_sftj as shown, sorted by name (the order of a per-patient run is the engine's).
inline Rows rowsShown(const db::Dataset& rows, bool sorted = true) {
    Rows out;
    if (!rows.isOpen()) return out;
    for (int r = 0; r < rows.recordCount(); ++r)
        out.push_back({rows.value(r, 0).toString(),
                       {rows.value(r, 1).toLongLong(), Decimal::fromVariant(rows.value(r, 2))}});
    if (sorted)
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

inline Tally labels(const QLabel* count, const QLabel* amount) {
    return {count->text().toLongLong(), *Decimal::parse(amount->text())};
}

// A radio button answers a press on its circle or caption, not on the empty rest of its row.
inline void click(QRadioButton* button) {
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

inline void setChoice(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
}

class StatsTest : public ShellTest {
protected:
    void SetUp() override {
        clock::setFixedNow(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
        session().OrgName = "澄岭诊所";
        fixture.write(db);
    }
    void TearDown() override {
        takePreviews();
        clock::setFixedNow(std::nullopt);
    }

    ChargeFixture fixture;
};

// A statistics window prepared as its opener does, shown, its range set to the fixture's.
template <class Form> class StatsWindowTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        form = std::make_unique<Form>();
        form->prepare();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->DateEdit1->setDate(kFrom);
        form->DateEdit2->setDate(kTo);
    }
    void TearDown() override {
        form.reset();
        StatsTest::TearDown();
    }

    std::unique_ptr<Form> form;
};

} // namespace kelb::test
