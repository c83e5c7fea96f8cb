/*
 * Keeps the owning Database and the SQL text for every engine's statement kind.
 */
#include "SqlStatement.h"

SqlStatement::SqlStatement(Database &db, const QString &sql)
    : m_db(db)
    , m_sql(sql)
{ }

SqlStatement::~SqlStatement() = default;
