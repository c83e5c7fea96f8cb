#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class Database;

// Document numbers: a four-character prefix from the settings row, the kind digit 1 ... 8 and a
// six-digit running number ("ABCD1000042"). The last number issued in each series is kept in
// the one-row table `que`. Series 6 and 8 take the prefixes of series 5 and 7.
class NumberSeries
{
public:
    static constexpr int firstKind = 1;
    static constexpr int lastKind = 8;
    static constexpr int maxRunning = 999999;

    // Fixed names per series (kind outside 1 ... 8 gives an empty text).
    static QString headerTable(int kind); // invoice, order0, Tmpord, Quotation
    static QString queColumn(int kind); // QUE_INV_N, QUE_INV_V, ...
    static QString prefixColumn(int kind); // PREFIX1 ... PREFIX4, PREFIX5 for 5 and 6, PREFIX7 for 7 and 8
    static QString label(int kind); // caption of the series in the screen language
    static QString label(int kind, const QString &language);

    // The series head: the prefix of series `kind` followed by the kind digit.
    static QString head(Database &db, int kind);

    // A running part that counts: six characters, all decimal digits.
    static bool isValidRunningPart(const QString &running);
    // The number after `stored`: its first five characters and its running part plus one, with
    // leading zeros to six digits (a longer result keeps its digits). No value when the
    // running part is not a number.
    static std::optional<QString> following(const QString &stored);

    // The next number of series `kind`, worked out when a document is started. A series that
    // has not started asks for its first running number through the Prompter. `valid` is false
    // when the document must not be saved (the user was told why).
    struct Next
    {
        QString number;
        bool valid = false;
    };
    static Next next(Database &db, int kind);

    // Outcome of saving a new header under the next number of its series.
    struct Issue
    {
        enum class Status {
            Issued, // header inserted; `number` is the number it received
            NotStarted, // the series has no number yet and none was proposed: call next() first
            SeriesFull, // the running number would pass 999999
            Busy, // another workstation holds the lock
            Failed // any other database error (`error`)
        };
        Status status = Status::Failed;
        QString number;
        QString error;
        // Failed because the answer to its own commit was lost while the server could not be
        // reached: the header may be stored under `number` (Database::commitInDoubt).
        bool inDoubt = false;
        bool ok() const { return status == Status::Issued; }
    };

    // Inserts one header row of series `kind` into its table under the next free number, and
    // records that number in `que`, both in one transaction: the caller's when one is open on
    // `db` (it must be BEGIN IMMEDIATE, as Transaction does; the caller commits), otherwise
    // one of its own. The number is taken inside that transaction: it follows the higher of
    // `que` and the highest number of the series already stored, or is `proposed` (normally
    // the number next() gave when the document was started, e.g. a typed first number) when
    // that is higher. So two workstations never store one number twice.
    // `headerColumns` names columns of the header table (fixed names from code, never typed
    // text); INV_NO and INV_TYPE are set here.
    static Issue insertHeaderWithNextNumber(Database &db, int kind, const QVariantMap &headerColumns,
                                            const QString &proposed = QString());

    // Sets the `que` column of series `kind` to `number` (inside the caller's transaction).
    static void recordIssued(Database &db, int kind, const QString &number);

    // The key of the `que` row in use (its first row).
    static qint64 queId(Database &db);
    // The highest number stored in the series' table for the series head, or empty.
    static QString highestStored(Database &db, int kind);
    // The same for series 1 ... 8 (index 0 is series 1).
    static QStringList highestStoredAll(Database &db);

    // After a document header was deleted: writes the highest stored number of all eight
    // series into `que`, and empty texts into QUE_SRV_N / QUE_SRV_V, in one update. Runs in the
    // caller's transaction when one is open. Throws DbError.
    static void rebuildAfterDelete(Database &db);
    // The same, telling the user when it fails; returns false then.
    static bool rebuildAfterDeleteOrTell(Database &db);
    // Writes the highest stored number of the given series only; the other columns keep
    // their values. Throws DbError.
    static void resync(Database &db, const QList<int> &kinds);

    // The update of the number-series window: QUE_SRV_N / QUE_SRV_V := `service`, the eight
    // series columns := `numbers` (index 0 is series 1), for the row `queId`. Throws DbError.
    static void writeAll(Database &db, qint64 queId, const QStringList &numbers, const QString &service);

    // Texts the rule shows, in the screen language.
    static QString firstNumberCaption();
    static QString firstNumberPrompt();
    static QString notNumberMessage();
    static QString notSixDigitsMessage();
    static QString cannotProcessMessage();
    static QString seriesFullMessage(const QString &head);
    static QString rebuildFailedMessage();
};
