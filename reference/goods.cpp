/*
 * Keeps the goods, sale price and category rows of the catalogue through SQL, and works out the
 * codes and initials proposed for them. PinyinInitials turns a name into GBK bytes and looks up
 * the byte pairs; NextGoodsCode adds one to the code of the newest row. insertGoods and
 * updateGoods share one parameter set, so both convert a field the same way. The only state kept
 * here is the Unicode lookup table, built on first use.
 */
#include "reference/goods.h"

#include "reference/gbktable.h"

#include <array>
#include <memory>

namespace kelb::reference {

namespace {

// Unicode (BMP) -> GBK pair, built once from the generated table; 0 where GBK has no pair.
const std::array<quint16, 0x10000>& gbkOfUnicode() {
    // A function-local static is built on the first call, once even with several threads. The 128
    // KB array goes on the heap, not the stack.
    static const std::unique_ptr<std::array<quint16, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<quint16, 0x10000>>();
        t->fill(0);
        for (int lead = 0; lead < kGbkLeadCount; ++lead) {
            const char16_t* row = kGbkRows[lead];
            for (int trail = 0; trail < kGbkTrailCount; ++trail) {
                const char16_t c = row[trail];
                // Where several pairs give the same character the lowest pair stays, since the
                // loops run upwards and a filled entry is skipped. Row 0, column 0 becomes pair
                // 0x8140.
                if (c == u'\uFFFD' || (*t)[c] != 0) continue;
                (*t)[c] = quint16(((kGbkFirstLead + lead) << 8) | (kGbkFirstTrail + trail));
            }
        }
        return t;
    }();
    return *table;
}

// Both ends belong to the range. No range carries I, U or V, and a code between two ranges, such
// as 0xD1A0, finds none.
struct InitialRange {
    char letter;
    quint16 from, to;
};

// Level-1 characters of GB2312 are in pinyin order: each initial covers one range of codes.
constexpr InitialRange kInitials[] = {
    {'A', 0xB0A1, 0xB0C4}, {'B', 0xB0C5, 0xB2C0}, {'C', 0xB2C1, 0xB4ED}, {'D', 0xB4EE, 0xB6E9},
    {'E', 0xB6EA, 0xB7A1}, {'F', 0xB7A2, 0xB8C0}, {'G', 0xB8C1, 0xB9FD}, {'H', 0xB9FE, 0xBBF6},
    {'J', 0xBBF7, 0xBFA5}, {'K', 0xBFA6, 0xC0AB}, {'L', 0xC0AC, 0xC2E7}, {'M', 0xC2E8, 0xC4C2},
    {'N', 0xC4C3, 0xC5B5}, {'O', 0xC5B6, 0xC5BD}, {'P', 0xC5BE, 0xC6D9}, {'Q', 0xC6DA, 0xC8BA},
    {'R', 0xC8BB, 0xC8F5}, {'S', 0xC8F6, 0xCBF9}, {'T', 0xCBFA, 0xCDD9}, {'W', 0xCDDA, 0xCEF3},
    {'X', 0xCEF4, 0xD188}, {'Y', 0xD1B9, 0xD4D0}, {'Z', 0xD4D1, 0xD7F9},
};

// One more than a text of digits, without leading zeros.
QString plusOne(const QString& digits) {
    // Works on the text, so no integer type limits the length. A 9 turns to 0 and carries left:
    // "0099" becomes "0100", then "100" without its zeros; "999" runs out of digits and gets a
    // leading 1.
    QString s = digits;
    int i = int(s.size()) - 1;
    for (; i >= 0; --i) {
        if (s[i] != '9') {
            s[i] = QChar(s[i].unicode() + 1);
            break;
        }
        s[i] = '0';
    }
    if (i < 0) s.prepend('1');
    int zeros = 0;
    while (zeros < s.size() - 1 && s[zeros] == '0')
        ++zeros;
    return s.mid(zeros);
}

// The keys are the placeholder names of the insert and update statements. The lower limit is
// rounded here, so neither path stores it unrounded.
db::Params goodsParams(const GoodsFields& g) {
    return {{"spbh", g.code},
            {"spmc", g.name},
            {"dw", g.unit},
            {"ggxh", g.spec},
            {"pzwh", g.approvalNo},
            {"zdkc", storedLowerLimit(g.lowerLimit).toVariant()},
            {"ysjj", g.purchasePrice.toVariant()},
            {"yssj", g.salePrice.toVariant()},
            {"sccs", g.maker},
            {"bz", g.note},
            {"lbbh", g.categoryId},
            {"jp", g.initials}};
}

} // namespace

bool IsAllDigits(const QString& text) {
    // The plain comparison matters: QChar::isDigit would also accept digits of other scripts,
    // which plusOne cannot carry.
    for (const QChar c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

QString NextGoodsCode(db::Connection& conn) {
    // max() over an empty table is NULL, which reads as 0 here.
    const qint64 last = conn.scalar("select max([编号]) from [商品信息]").toLongLong();
    if (last == 0) return QStringLiteral("0001");
    const QVariant code = conn.scalar("select [商品编号] from [商品信息] where [编号]=:bh", {{"bh", last}});
    const QString c = code.isNull() ? QString() : code.toString();
    // An empty code has no number to follow, like a code with letters.
    if (c.isEmpty() || !IsAllDigits(c)) return {};
    // The width restores the zeros plusOne cut off: "00099" gives "100", padded to "00100", while
    // "9999" grows to "10000".
    const qsizetype width = std::max<qsizetype>(4, c.size());
    return plusOne(c).rightJustified(width, '0');
}

QByteArray toGbk(const QString& text) {
    const auto& table = gbkOfUnicode();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(char(c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out.append('?'); // one character outside the BMP: GBK has none
            ++i;
        } else if (const quint16 pair = table[c]) {
            out.append(char(pair >> 8));
            out.append(char(pair & 0xFF));
        } else {
            out.append('?');
        }
    }
    return out;
}

QChar PinyinInitial(unsigned char first, unsigned char second) {
    // High byte first, as the ranges are written: 0xB0 and 0xC5 make 0xB0C5, the first code of B.
    const unsigned v = 256u * first + second;
    for (const InitialRange& r : kInitials)
        if (v >= r.from && v <= r.to) return QChar(r.letter);
    return QChar(' ');
}

QString PinyinInitials(const QString& name) {
    const QByteArray bytes = toGbk(name);
    QString out;
    // Pairs ignore character borders: the bytes 41 B0 A1 give the pair 41B0, a blank, and the lone
    // A1 is dropped.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out.append(PinyinInitial(uchar(bytes[i]), uchar(bytes[i + 1])));
    return out;
}

Decimal storedLowerLimit(const Decimal& typed) {
    // 1.00005 becomes 1.0000 and 1.00015 becomes 1.0002.
    return typed.rounded(4, Rounding::HalfEven);
}

bool goodsCodeExists(db::Connection& conn, const QString& code) {
    return conn.scalar("select 1 from [商品信息] where [商品编号]=:spbh", {{"spbh", code}}).isValid();
}

void insertGoods(db::Connection& conn, const GoodsFields& goods) {
    db::Params p = goodsParams(goods);
    p.insert("jy", QStringLiteral("否"));
    p.insert("zjjj", goods.purchasePrice.toVariant());
    p.insert("cbj", goods.purchasePrice.toVariant());
    p.insert("kcsl", 0);
    p.insert("xszs", 0);
    p.insert("xsze", 0);
    p.insert("jhrq", QVariant());
    conn.transaction([&] {
        conn.exec(
            "insert into [商品信息] ([商品编号],[商品名称],[禁用],[单位],[规格型号],[批准文号],[最低库存],"
            "[预设进价],[预设售价],[最近进价],[成本价],[生产厂商],[备注],[类别编号],[简拼],[库存数量],"
            "[销售总数],[销售总额],[进货日期]) values(:spbh,:spmc,:jy,:dw,:ggxh,:pzwh,:zdkc,:ysjj,:yssj,"
            ":zjjj,:cbj,:sccs,:bz,:lbbh,:jp,:kcsl,:xszs,:xsze,:jhrq)",
            p);
    });
}

void updateGoods(db::Connection& conn, const GoodsFields& goods) {
    conn.transaction([&] {
        conn.exec("update [商品信息] set [商品名称]=:spmc,[单位]=:dw,[规格型号]=:ggxh,[批准文号]=:pzwh,"
                  "[最低库存]=:zdkc,[预设进价]=:ysjj,[预设售价]=:yssj,[生产厂商]=:sccs,[备注]=:bz,"
                  "[类别编号]=:lbbh,[简拼]=:jp where [商品编号]=:spbh",
                  goodsParams(goods));
    });
}

QString lineTableUsingGoods(db::Connection& conn, const QString& code) {
    static const char* const kTables[] = {"报损单明细", "报溢单明细", "调拨单明细", "单据明细"};
    for (const char* table : kTables) {
        const QString name = QString::fromUtf8(table);
        // The table names are fixed here, never taken from input.
        if (conn.scalar(QStringLiteral("select 1 from [%1] where [商品编号]=:spbh limit 1").arg(name),
                        {{"spbh", code}})
                .isValid())
            return name;
    }
    return {};
}

void deleteGoods(db::Dataset& goodsList) {
    // The dataset's own connection puts its remove() in the same transaction as the two stock
    // deletes.
    db::Connection& conn = goodsList.connection();
    const QString code = goodsList.text("商品编号");
    conn.transaction([&] {
        conn.exec("delete from [商品库存] where [商品编号]=:spbh", {{"spbh", code}});
        conn.exec("delete from [批号库存] where [商品编号]=:spbh", {{"spbh", code}});
        goodsList.remove();
    });
}

void toggleDisabled(db::Dataset& goodsList) {
    const bool disabled = goodsList.text("禁用") == QStringLiteral("是");
    goodsList.edit();
    goodsList.setValue("禁用", disabled ? QStringLiteral("否") : QStringLiteral("是"));
    try {
        goodsList.post();
    } catch (...) {
        // A failed write must not leave the row in edit state with the toggled value; the caller
        // still gets the error.
        goodsList.cancel();
        throw;
    }
}

bool ensureSalePrices(db::Connection& conn, const QString& code) {
    bool created = false;
    conn.transaction([&] {
        // One existing price row is enough to stop, so a partial set is not filled up. The return
        // leaves only the lambda, with created still false.
        if (conn.scalar("select 1 from [商品售价] where [商品编号]=:spbh", {{"spbh", code}}).isValid())
            return;
        for (int i = 1; i <= 5; ++i)
            conn.exec("insert into [商品售价] ([商品编号],[售价列表],[售价]) values(:spbh,:sjlb,:sj)",
                      {{"spbh", code}, {"sjlb", QStringLiteral("售价%1").arg(i)}, {"sj", 0.0}});
        created = true;
    });
    return created;
}

qint32 insertCategory(db::Connection& conn, const QString& name, qint32 parentId) {
    qint32 id = 0;
    conn.transaction([&] {
        conn.exec("insert into [商品类型] ([商品类型],[父结点]) values(:lbmc,:fjd)",
                  {{"lbmc", name}, {"fjd", parentId}});
        // Takes the highest 编号 as that of the new row, so the numbers must rise with each insert;
        // reading it in the same transaction ties it to this insert.
        id = qint32(conn.scalar("select max([编号]) from [商品类型]").toLongLong());
    });
    return id;
}

void renameCategory(db::Connection& conn, qint32 id, const QString& name) {
    conn.exec("update [商品类型] set [商品类型]=:lbmc where [编号]=:bh", {{"lbmc", name}, {"bh", id}});
}

bool categoryHasChildren(db::Connection& conn, qint32 id) {
    return conn.scalar("select 1 from [商品类型] where [父结点]=:bh limit 1", {{"bh", id}}).isValid();
}

bool categoryHasGoods(db::Connection& conn, qint32 id) {
    return conn.scalar("select 1 from [商品信息] where [类别编号]=:fjd limit 1", {{"fjd", id}}).isValid();
}

void deleteCategory(db::Connection& conn, qint32 id) {
    // Removes this row alone. categoryHasChildren and categoryHasGoods are the tests to make
    // beforehand, or rows would keep pointing at an id that is gone.
    conn.exec("delete from [商品类型] where [编号]=:bh", {{"bh", id}});
}

} // namespace kelb::reference
