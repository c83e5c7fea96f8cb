/*
 * Reads the table and index scripts from the Qt resources compiled into the program, registering
 * the core resource bundle before each read.
 */
#include "Schema.h"

#include <QFile>
#include <stdexcept>

static void initCoreResources()
{
    Q_INIT_RESOURCE(core);
}

namespace {

QString readResource(const QString &name)
{
    Schema::registerResources();
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("missing resource " + name).toStdString());
    return QString::fromUtf8(f.readAll());
}

} // namespace

namespace Schema {

void registerResources()
{
    // A function-local static runs its initializer only once, even across threads, so only the
    // first call registers the bundle.
    static const bool done = [] {
        initCoreResources();
        return true;
    }();
    (void)done;
}

QString tablesScript()
{
    return readResource(QStringLiteral(":/core/schema.sql"));
}

QString indexesScript()
{
    return readResource(QStringLiteral(":/core/indexes.sql"));
}

} // namespace Schema
