/*
 * Gives each settings window its own database connection, opened at construction and closed at
 * destruction. The toolbar built by SettingsForm sits at the top of a vertical layout, and the
 * form's signals are wired to the window's pure virtual actions. captionChoices relabels the
 * form's choices from their Thai and English wording.
 */
#include "widgets/SettingsFrame.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "widgets/SettingsForm.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

SettingsFrame::SettingsFrame(const QString &objectName, bool withRefresh, QWidget *parent)
    : QWidget(parent)
    , m_db(std::make_unique<Database>(AppContext::instance().databasePath))
{
    setObjectName(objectName);
    QString error;
    if (!m_db->open(&error))
        throw DbError(error, QString(), false);
    m_layout = new QVBoxLayout(this);
    auto *toolbar = new QHBoxLayout;
    m_layout->addLayout(toolbar);
    m_form = new SettingsForm(this, toolbar, withRefresh);
    connect(m_form, &SettingsForm::editRequested, this, &SettingsFrame::startEdit);
    connect(m_form, &SettingsForm::cancelRequested, this, &SettingsFrame::cancelEdit);
    connect(m_form, &SettingsForm::saveRequested, this, &SettingsFrame::save);
    connect(m_form, &SettingsForm::refreshRequested, this, &SettingsFrame::reload);
}

SettingsFrame::~SettingsFrame()
{
    if (m_db)
        m_db->close();
}

void SettingsFrame::captionChoices(const QList<SettingsChoiceText> &texts)
{
    for (const SettingsChoiceText &t : texts) {
        SettingsChoice *c = m_form->choice(QString::fromLatin1(t.column));
        if (!c)
            continue;
        QStringList entries;
        // th and en are read in step, so en needs at least as many entries as th.
        for (int i = 0; i < t.th.size(); ++i)
            entries << Lang::pick(t.th.at(i), t.en.at(i), t.en.at(i));
        c->setTexts(Lang::pick(t.titleTh, t.titleEn, t.titleEn), entries);
    }
}
