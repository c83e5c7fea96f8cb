#pragma once

#include <QString>

class Database;

// Identifies the salesperson at the counter screens by login name: the user whose USRNAME is
// the trimmed typed name (letter case counts) becomes the salesperson (salesNo / salesName of
// AppContext). The third name in a row that matches no user ends the prompt.
class SalesPersonPrompt
{
public:
    enum class Result { Found, NotFound, TooManyFailures };
    static constexpr int maxFailures = 3;

    explicit SalesPersonPrompt(Database &db);

    // Looks the typed name up, sets the salesperson and shows the messages of a failure.
    Result submit(const QString &typedName);

    bool found() const { return m_found; }
    int failures() const { return m_failures; }

    static QString notFoundMessage();
    static QString tooManyFailuresMessage();

private:
    Database &m_db;
    int m_failures = 0;
    bool m_found = false;
};
