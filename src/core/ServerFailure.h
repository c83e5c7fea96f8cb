#pragma once

#include <QString>

// Why a connection to the database server (server mode) could not be opened, sorted so that
// the message can say what failed and what to do about it. The driver's own words are kept
// beside the kind; they never hold a password.
struct ServerFailure
{
    enum class Kind {
        None,
        PasswordInAddress, // the URI carries a password (user:secret@host or ?password=): refused
        Unreachable, // nothing answers at the host and port: server stopped, wrong address
        Authentication, // the server refused the user: wrong or missing password, no access
        UnknownDatabase, // the server has no database of that name
        UnknownUser, // the server has no user (role) of that name
        Other,
    };
    Kind kind = Kind::None;
    QString detail; // the driver's words

    bool failed() const { return kind != Kind::None; }

    // Sorts the text the driver gave for a connection that failed.
    static ServerFailure fromDriverText(const QString &text);

    // True when the URI carries a password, in its user part or as a query item.
    static bool addressHasPassword(const QString &uri);
    // The URI without any password, in its user part or as a query item.
    static QString withoutPassword(const QString &uri);
    // "host:port" of the URI, whole, with what libpq would use where the URI names nothing
    // (PGHOST / PGPORT, else localhost and 5432); an IPv6 host in brackets: "[::1]:5432".
    static QString address(const QString &uri);
    // The database and the user the URI names (PGDATABASE / PGUSER where it names none).
    static QString databaseName(const QString &uri);
    static QString userName(const QString &uri);

    // What failed on the server and what to do, in the screen language, naming the host and
    // port of `uri` whole.
    QString message(const QString &uri) const;
    // The refusal of a password written into the server address (screen language).
    static QString passwordInAddressMessage();
};
