/*
 * Fills the outpatient tables with generated rows spread over the ten years up to today. Reference
 * rows go in first, because the later blocks draw departments, doctors, cashiers, items and
 * registration types from the lists built there. Registrations, desk charges and itemised charges
 * then follow as separate blocks, each sorting its days oldest first and writing through prepared
 * inserts. One generator supplies the random draws in a fixed order, so adding, removing or moving
 * a draw changes the values that come after it. Money is counted in whole cents and divided by 100
 * only when bound.
 */
#include "tools/gendata_outpatient.h"

#include "platform/core/clock.h"

#include <QDate>
#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace kelb::gen {

namespace {

// A statement bound by position straight on the engine: millions of rows go in, and building a map of
// named values for each would cost more than the insert.
class Insert {
public:
    Insert(db::Connection& conn, const char* sql) : m_st(conn, QString::fromUtf8(sql)) {}
    // Positions start at 1, as SQLite counts them. SQLITE_TRANSIENT makes SQLite copy the bytes
    // during the call, so a temporary may be passed. A default-constructed QByteArray still has a
    // non-null data pointer and is therefore stored as empty text, not as NULL.
    Insert& text(int i, const QByteArray& utf8) {
        sqlite3_bind_text(m_st.handle(), i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& number(int i, double v) {
        sqlite3_bind_double(m_st.handle(), i, v);
        return *this;
    }
    Insert& integer(int i, qint64 v) {
        sqlite3_bind_int64(m_st.handle(), i, v);
        return *this;
    }
    // The reset readies the statement for its next row. Callers bind all positions again before
    // each run, so no row relies on a value left from the one before.
    void run() {
        m_st.exec();
        m_st.reset();
    }

private:
    db::Statement m_st;
};

QByteArray utf8(const QString& s) {
    return s.toUtf8();
}

// A reference row: its UTF-8 name and its price in cents, so 1500 is stored as 15.0.
struct Named {
    const char* name;
    int cents;
};

const std::vector<Named> kItems = {
    {"诊查费", 300}, {"血常规", 1500}, {"尿常规", 1000},  {"肝功能", 6000}, {"肾功能", 4500},
    {"血糖", 800},   {"心电图", 2500}, {"B超", 8000},     {"胸透", 3000},   {"X光片", 5000},
    {"CT", 30000},   {"注射费", 200},  {"静脉输液", 800}, {"换药", 1000},   {"清创缝合", 6000},
    {"针灸", 2000},  {"推拿", 3000},   {"拔罐", 1500},    {"理疗", 2500},   {"雾化", 1200},
    {"洗牙", 8000},  {"拔牙", 5000},   {"验光", 1000},    {"眼压", 800},    {"皮试", 500},
    {"导尿", 1500},  {"吸氧", 600},    {"小换药", 500},   {"大换药", 2000}, {"病历本", 100},
};
const std::vector<Named> kTypes = {
    {"普通门诊", 100}, {"复诊", 50}, {"急诊", 300}, {"专家门诊", 1000}, {"主任门诊", 2000}, {"儿科门诊", 150},
};
// Characters are picked by QChar index after conversion from UTF-8. That works because each of
// these characters takes a single UTF-16 unit; one outside that range would be cut in half.
const char* const kSurnames =
    "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢"
    "姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤";
const char* const kGiven =
    "伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超霞平刚桂兰华玉萍红梅鑫波斌宇浩凯健俊帆帅旭宁";

QDate dayOf(const QDate& today, int age) {
    return today.addDays(-age);
}

// Ages in days, oldest first, so that rows go in date order as a clinic enters them and a date range
// reads neighbouring pages.
std::vector<int> sortedAges(int n, const std::function<int(int)>& pick) {
    // A negative count becomes an empty list here; converted straight to size_t it would ask for
    // an enormous vector.
    std::vector<int> ages(std::size_t(std::max(0, n)));
    for (int& a : ages)
        a = pick(3650);
    // The largest age is the earliest day, so descending order runs from up to 3649 days ago to 0,
    // which is today. DailySequence depends on this order.
    std::sort(ages.begin(), ages.end(), std::greater<int>());
    return ages;
}

// Counts from 08:00. Callers pass 0 to 32399 seconds, which gives 08:00:00 to 16:59:59.
QByteArray timeOfDay(int seconds) {
    return QTime(8, 0).addSecs(seconds).toString("hh:mm:ss").toUtf8();
}

// The per-day sequence of a numbering: restarts when the day changes (rows come in date order).
class DailySequence {
public:
    // Remembers just the latest day, so a day that came back after another would start at 1 again
    // and repeat its numbers. The initial null date differs from any valid day, so the first call
    // returns 1.
    int next(const QDate& day) {
        if (day != m_day) {
            m_day = day;
            m_seq = 0;
        }
        return ++m_seq;
    }

private:
    QDate m_day;
    int m_seq = 0;
};

// With prefix XS, 5 March 2024 and sequence 7 this gives XS2403050007. Four digits is a minimum
// width: sequence 10000 is kept whole and makes the number one character longer. The two-digit
// year stays unambiguous because the generated days span less than ten years.
QByteArray numbered(const QByteArray& prefix, const QDate& day, int seq) {
    return prefix + day.toString("yyMMdd").toUtf8() + QByteArray::number(seq).rightJustified(4, '0');
}

} // namespace

const QStringList& outpatientDepartments() {
    static const QStringList d = {"内科",   "外科", "儿科",   "妇产科", "中医科",
                                  "口腔科", "眼科", "皮肤科", "五官科", "急诊科"};
    return d;
}

const QStringList& outpatientCashiers() {
    static const QStringList c = {"收费员甲", "收费员乙", "收费员丙", "收费员丁", "收费员戊", "收费员己"};
    return c;
}

void fillOutpatient(db::Connection& conn, const Scale& s, std::mt19937& rng) {
    // One positive count is enough to have the reference rows written, even if it is
    // itemisedCharges and that block is then skipped for want of goods or warehouses.
    if (s.registrations <= 0 && s.deskCharges <= 0 && s.itemisedCharges <= 0) return;
    // Gives 0 to n-1. n must be positive, since zero would divide by zero. The generator is
    // captured by reference, so the copy held by std::function in sortedAges advances the same
    // sequence.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const QDate today = clock::today();
    const QStringList& departments = outpatientDepartments();
    const QStringList& cashiers = outpatientCashiers();
    const QString surnames = QString::fromUtf8(kSurnames), given = QString::fromUtf8(kGiven);

    // Reference rows: departments, four doctors each, the charge items and registration types.
    std::vector<QByteArray> deptNames, doctorNames, doctorDepts;
    {
        Insert dept(conn, "insert into [科室] ([科室名称]) values (?1)");
        Insert doctor(conn, "insert into [医师] ([医师姓名],[所在科室]) values (?1,?2)");
        for (int d = 0; d < departments.size(); ++d) {
            deptNames.push_back(utf8(departments[d]));
            dept.text(1, deptNames.back()).run();
            for (int k = 0; k < 4; ++k) {
                // Numbers the doctors 0 to 39 across the departments. Names are computed from n
                // without a random draw, so they are the same for any seed. For n = 1 the indexes
                // are 7, 1 and 4, giving 赵芳英. Steps of 7 through the 100 surnames give the forty
                // doctors different surnames.
                const int n = d * 4 + k;
                doctorNames.push_back(utf8(QString(surnames[(n * 7) % surnames.size()]) +
                                           given[n % given.size()] + given[(n * 3 + 1) % given.size()]));
                // Kept parallel to doctorNames: the same index gives a doctor and that doctor's
                // department, which is how the charges below stay consistent.
                doctorDepts.push_back(deptNames.back());
                doctor.text(1, doctorNames.back()).text(2, deptNames.back()).run();
            }
        }
        Insert item(conn, "insert into [收费项目] ([项目名称],[收费金额]) values (?1,?2)");
        for (const Named& i : kItems)
            item.text(1, i.name).number(2, i.cents / 100.0).run();
        Insert type(conn, "insert into [挂号信息] ([挂号名称],[挂号价格]) values (?1,?2)");
        for (const Named& t : kTypes)
            type.text(1, t.name).number(2, t.cents / 100.0).run();
        // Cashiers sign in with a password set by 超级用户; "!" is no password hash, so none can sign in yet.
        Insert op(conn, "insert into [操作人员] ([操作人员],[操作密码]) values (?1,'!')");
        for (const QString& c : cashiers)
            op.text(1, utf8(c)).run();
    }
    std::vector<QByteArray> cashierNames;
    for (const QString& c : cashiers)
        cashierNames.push_back(utf8(c));

    // Patients: surname and one or two given characters, so that names repeat as they do in a town.
    auto patient = [&] {
        QString n = surnames[pick(int(surnames.size()))];
        n += given[pick(int(given.size()))];
        // Three patients in four get a second given character.
        if (pick(4) != 0) n += given[pick(int(given.size()))];
        return utf8(n);
    };

    {
        Insert reg(conn, "insert into [门诊挂号] ([挂号日期],[挂号时间],[挂号科室],[挂号名称],[操作者]) "
                         "values (?1,?2,?3,?4,?5)");
        // The whole list of ages is drawn and sorted before the first row's other values are
        // drawn.
        for (int age : sortedAges(s.registrations, pick)) {
            reg.text(1, dayOf(today, age).toString("yyyy-MM-dd").toUtf8())
                .text(2, timeOfDay(pick(9 * 3600)))
                .text(3, deptNames[std::size_t(pick(int(deptNames.size())))])
                .text(4, kTypes[std::size_t(pick(int(kTypes.size())))].name)
                .text(5, cashierNames[std::size_t(pick(int(cashierNames.size())))])
                .run();
        }
    }

    {
        Insert head(conn,
                    "insert into [门诊收费] ([流水号],[姓名],[诊疗科室],[接诊医师],[收费日期],[收费时间],"
                    "[收费员]) values (?1,?2,?3,?4,?5,?6,?7)");
        Insert line(conn, "insert into [门诊收费明细] ([流水号],[收费项目],[收费金额]) values (?1,?2,?3)");
        DailySequence seq;
        for (int age : sortedAges(s.deskCharges, pick)) {
            const QDate day = dayOf(today, age);
            // Times are drawn independently of the sequence, so within one day a higher number can
            // carry an earlier time.
            const QByteArray no = numbered({}, day, seq.next(day));
            // Drawn even when the doctor is then left blank, because the department still comes
            // from this index.
            const std::size_t doc = std::size_t(pick(int(doctorNames.size())));
            // One charge in twenty is taken without a doctor.
            const QByteArray doctor = pick(20) == 0 ? QByteArray() : doctorNames[doc];
            head.text(1, no)
                .text(2, patient())
                .text(3, doctorDepts[doc])
                .text(4, doctor)
                .text(5, day.toString("yyyy-MM-dd").toUtf8())
                .text(6, timeOfDay(pick(9 * 3600)))
                .text(7, cashierNames[std::size_t(pick(int(cashierNames.size())))])
                .run();
            const int lines = 1 + pick(5);
            for (int l = 0; l < lines; ++l) {
                const Named& item = kItems[std::size_t(pick(int(kItems.size())))];
                line.text(1, no).text(2, item.name).number(3, item.cents / 100.0).run();
            }
        }
    }

    // Goods and warehouses are drawn with pick, which needs a positive bound.
    if (s.itemisedCharges > 0 && s.goods > 0 && s.warehouses > 0) {
        Insert head(conn, "insert into [划价收费] ([流水号],[科室],[日期],[姓名],[医师],[时间],[收费员]) "
                          "values (?1,?2,?3,?4,?5,?6,?7)");
        Insert line(conn,
                    "insert into [划价收费明细] ([流水号],[药品编码],[药品名称],[型号规格],[数量],[单位],"
                    "[单价],[收费金额]) values (?1,?2,?3,?4,?5,'盒',?6,?7)");
        Insert issued(conn, "insert into [销售单号] ([开单日期],[单据号]) values (?1,?2)");
        // ?5 is bound once and fills both the payable and the paid amount, so each sale is fully
        // paid with nothing owed.
        Insert sale(conn,
                    "insert into [单据汇总] ([单据号],[开单日期],[状态],[客户名称],[仓库名称],[应付金额],"
                    "[实付金额],[欠款金额],[优惠金额],[经办人],[操作员],[原始单号],[备注],[退货],[业务类型],"
                    "[单据说明],[销售类型],[单据类型],[客户对象]) values (?1,?2,'已审核',?3,?4,?5,?5,0,0,?6,"
                    "?7,'','',0,'商品销售','销售付款','商品销售付款','销售单',2)");
        Insert saleLine(conn,
                        "insert into [单据明细] ([单据号],[商品编号],[商品名称],[规格型号],[单位],[单价],"
                        "[数量],[总金额],[产品批号],[有效期至]) values (?1,?2,?3,?4,'盒',?5,?6,?7,?8,?9)");
        // Both advance once per charge, so a receipt and its sale share date and sequence and
        // differ by the XS prefix.
        DailySequence receipts, sales;
        for (int age : sortedAges(s.itemisedCharges, pick)) {
            const QDate day = dayOf(today, age);
            const QByteArray date = day.toString("yyyy-MM-dd").toUtf8();
            const QByteArray no = numbered({}, day, receipts.next(day));
            const QByteArray saleNo = numbered("XS", day, sales.next(day));
            const std::size_t doc = std::size_t(pick(int(doctorNames.size())));
            const QByteArray name = patient();
            const QByteArray cashier = cashierNames[std::size_t(pick(int(cashierNames.size())))];
            const QByteArray warehouse = utf8(QStringLiteral("仓库%1").arg(1 + pick(s.warehouses)));
            head.text(1, no)
                .text(2, doctorDepts[doc])
                .text(3, date)
                .text(4, name)
                .text(5, doctorNames[doc])
                .text(6, timeOfDay(pick(9 * 3600)))
                .text(7, cashier)
                .run();
            const int lines = 1 + pick(5);
            // Summed in integer cents, so the sale's total matches its lines without accumulated
            // rounding error.
            qint64 totalCents = 0;
            for (int l = 0; l < lines; ++l) {
                const int g = pick(s.goods);
                // Code and name count goods from 1, while the batch number below uses g itself: g
                // = 41 gives code 000042, name 商品42 and batch P41-0.
                const QByteArray code = QByteArray::number(g + 1).rightJustified(6, '0');
                const QByteArray goods = utf8(QStringLiteral("商品%1").arg(g + 1));
                // Prices run from 0.50 to 50.49. A price of 1999 cents and a quantity of 3 give
                // 5997 cents, stored as 59.97 in both line tables.
                const int priceCents = 50 + pick(5000);
                const int qty = 1 + pick(6);
                const qint64 amountCents = qint64(priceCents) * qty;
                totalCents += amountCents;
                line.text(1, no)
                    .text(2, code)
                    .text(3, goods)
                    .text(4, "10mg*12")
                    .integer(5, qty)
                    .number(6, priceCents / 100.0)
                    .number(7, amountCents / 100.0)
                    .run();
                saleLine.text(1, saleNo)
                    .text(2, code)
                    .text(3, goods)
                    .text(4, "10mg*12")
                    .number(5, priceCents / 100.0)
                    .integer(6, qty)
                    .number(7, amountCents / 100.0)
                    .text(8, QByteArray("P") + QByteArray::number(g) + "-0")
                    .text(9, day.addYears(2).toString("yyyy-MM").toUtf8())
                    .run();
            }
            issued.text(1, date).text(2, saleNo).run();
            // Written after the lines because the total is known only once they have been drawn.
            sale.text(1, saleNo)
                .text(2, date)
                .text(3, name)
                .text(4, warehouse)
                .number(5, totalCents / 100.0)
                .text(6, doctorNames[doc])
                .text(7, cashier)
                .run();
        }
    }
}

} // namespace kelb::gen
