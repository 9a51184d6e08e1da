#pragma once
#include "host/core/Amount.h"
#include "host/session/HostObject.h"
#include "host/stock/CountPosting.h"
#include "host/text/Array2D.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace host::qf_lager {

// The host's stock library (qf_lager.storageC): stock figures of positions,
// book stock at a moment, count adjustments and the filter lists.
//
// Book stock at a moment is the sum of the position's movement lines whose
// transdato (dato when transdato is NULL) lies at or before the moment.
// A position's inn - ut always equals the sum of all its movement lines.
class storageC : public HostObject {
public:
    // Which positions a filter list shows.
    enum ShowOption : qint16 {
        ShowAll = 0,        // every position
        ShowWithStock = 1,  // inn - ut above 0
        ShowWithout = 2,    // inn - ut exactly 0
        ShowNegative = 3,   // inn - ut below 0
    };

    Amount GetCalculatedStorage(const Amount& stockPositionId, const QString& countMoment);
    // The book stock of many positions at one moment, in the order given,
    // each as GetCalculatedStorage gives it: one grouped statement per chunk
    // of ids instead of one per position. Throws before asking anything when
    // the moment or any id is not one GetCalculatedStorage takes.
    std::vector<Amount> GetCalculatedStorageBatch(const std::vector<Amount>& stockPositionIds,
                                                  const QString& countMoment);
    void GetItemCount(const QString& item, const Amount& storageId, const Amount& locationId, Amount& in, Amount& out,
                      Amount& reserved);
    qint32 GetHighestStorageID(const Amount& storageId, const Amount& locationId, const QString& item);
    bool p_hasStorage(const QString& item);
    bool DoesItemExistInNullStore(const QString& item);
    bool DoesItemExistInNullLocation(const QString& item, qint32 storageId);

    // One adjustment record: position id, difference, count, [count moment,
    // [number of sheet lines]], fields joined by character 6. Posts a count
    // line and moves inn/ut so that the book stock at the count moment (now
    // for AdjustStorage unless the record names a moment) equals the count.
    // False with m_error when refused; nothing is changed then. Virtual so
    // that a test can put a failing library in the session's factory.
    virtual bool AdjustStorage(const QString& record);
    virtual bool AdjustStorageEx(const QString& record);
    // Several records in one transaction, in order, each posted by
    // AdjustStorageEx when withMoment, else by AdjustStorage, with the same
    // record and result as alone. Stops at the first record refused: the
    // records before it are posted, it and the rest are not, and m_error
    // says why. How many were posted. Virtual so that a test can refuse
    // any record of a batch.
    virtual int AdjustStorageBatch(const QStringList& records, bool withMoment);

    qint32 CountFilterListRowsEx(qint32 storageId, const QString& fromLocation, const QString& toLocation,
                                 const QString& groupList, qint16 showOption, bool oldArticles);
    text::Array2D GetCountFilterListEx(qint32 storageId, const QString& fromLocation, const QString& toLocation,
                                       const QString& fieldList, const QString& groupList, qint16 showOption,
                                       bool oldArticles);

    virtual QString m_error() const { return m_lastError; }

private:
    bool p_Adjust(const QString& record, bool momentRequired);
    // The record's fields, or empty with m_lastError when it is refused as written.
    std::optional<stock::CountAdjustment> p_Parse(const QString& record, bool momentRequired);
    Amount p_BookStockAt(qint32 stockPositionId, const QDateTime& moment);
    QDateTime p_RequireMoment(const QString& countMoment);
    QString p_FilterFromWhere(qint32 storageId, const QString& fromLocation, const QString& toLocation,
                              const QString& groupList, qint16 showOption, bool oldArticles, bool counting);
    QString p_PositionWhere(const QString& item, const Amount& storageId, const Amount& locationId);

    QString m_lastError;
};

} // namespace host::qf_lager
