#pragma once
// The rules of the goods catalogue, without windows: code proposals, pinyin initials, saving and deleting
// goods, the disabled flag, the five sale prices of a code, and the category rows.
#include "platform/core/decimal.h"
#include "platform/db/dataset.h"

#include <QByteArray>
#include <QString>

namespace kelb::reference {

// --- Codes and initials ---

// True when every character is one of 0 to 9 (also for the empty text).
bool IsAllDigits(const QString& text);

// The proposed code of a new goods item, following the item inserted last (highest 编号): one more than its
// code, zero-padded to at least four digits and to its own length, for codes of digits of any length;
// "0001" for an empty table; empty when the last code is not all digits (or is empty).
QString NextGoodsCode(db::Connection& conn);

// The name as code page 936 (GBK) writes it: ASCII as one byte, other characters as their two GBK bytes and
// a character GBK lacks as "?", as the Windows conversion writes it.
QByteArray toGbk(const QString& text);

// The upper-case pinyin initial of one level-1 GB2312 character given as its two bytes, or a blank.
QChar PinyinInitial(unsigned char first, unsigned char second);

// The 简拼 of a name: its GBK bytes cut into fixed pairs, each pair giving PinyinInitial; a last odd byte is
// ignored. A pair of single-byte characters (or a pair shifted by one) gives what its code gives.
QString PinyinInitials(const QString& name);

// --- Goods items ---

struct GoodsFields {
    QString code;
    QString name;
    QString unit;
    QString spec;
    QString approvalNo;
    QString maker;
    QString note;
    QString initials;
    Decimal lowerLimit; // stored with four decimals (halves to even)
    Decimal purchasePrice;
    Decimal salePrice;
    qint32 categoryId = -1;
};

// The 库存下限 as stored: four decimal places, halves to even.
Decimal storedLowerLimit(const Decimal& typed);

bool goodsCodeExists(db::Connection& conn, const QString& code);
// A new item: 禁用 "否", the purchase price also as latest price and cost price, no stock, no sales.
void insertGoods(db::Connection& conn, const GoodsFields& goods);
// Changes the descriptive columns of the item with goods.code; code, 禁用, stock, prices paid and sales stay.
void updateGoods(db::Connection& conn, const GoodsFields& goods);

// The first of the line tables 报损单明细, 报溢单明细, 调拨单明细, 单据明细 that names the code, or empty
// when none does (the item may then be deleted).
QString lineTableUsingGoods(db::Connection& conn, const QString& code);

// Deletes the goods item under the cursor of the goods list (a select of 商品信息) with its warehouse and
// batch stock rows, in one transaction; its sale prices stay. The caller has checked lineTableUsingGoods.
void deleteGoods(db::Dataset& goodsList);

// Toggles 禁用 of the item under the cursor: "是" becomes "否", anything else "是"; written at once.
void toggleDisabled(db::Dataset& goodsList);

// The five sale prices "售价1" to "售价5" (price 0) of a code that has none; true when they were created.
bool ensureSalePrices(db::Connection& conn, const QString& code);

// --- Categories (商品类型) ---

// Adds a category under the parent (0 for the root) and returns its id.
qint32 insertCategory(db::Connection& conn, const QString& name, qint32 parentId);
void renameCategory(db::Connection& conn, qint32 id, const QString& name);
bool categoryHasChildren(db::Connection& conn, qint32 id);
bool categoryHasGoods(db::Connection& conn, qint32 id);
void deleteCategory(db::Connection& conn, qint32 id);

} // namespace kelb::reference
