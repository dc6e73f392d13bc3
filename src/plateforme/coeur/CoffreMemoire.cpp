/*
 * Keeps texts in a map and runs each vault operation in the same order: check for a planned
 * failure, note the operation in the journal, then touch the map. Nothing is awaited, so the work
 * is done by the time the task is returned.
 */
#include "CoffreMemoire.h"

CoffreMemoire::CoffreMemoire() = default;
CoffreMemoire::~CoffreMemoire() = default;

QCoro::Task<std::optional<QString>> CoffreMemoire::lire(QString cle)
{
    // Checked before the journal line, so a refused operation leaves neither a journal entry nor a
    // changed value.
    verifier(u"lire:" + cle);
    m_journal.append(u"lire:" + cle);
    const auto trouve = m_valeurs.constFind(cle);
    if (trouve == m_valeurs.constEnd())
        co_return std::nullopt;
    co_return *trouve;
}

QCoro::Task<> CoffreMemoire::ecrire(QString cle, QString valeur)
{
    verifier(u"ecrire:" + cle);
    m_journal.append(u"ecrire:" + cle);
    m_valeurs.insert(cle, valeur);
    co_return;
}

QCoro::Task<> CoffreMemoire::supprimer(QString cle)
{
    verifier(u"supprimer:" + cle);
    m_journal.append(u"supprimer:" + cle);
    m_valeurs.remove(cle);
    co_return;
}

const QMap<QString, QString> &CoffreMemoire::valeurs() const
{
    return m_valeurs;
}

void CoffreMemoire::poser(const QString &cle, const QString &valeur)
{
    m_valeurs.insert(cle, valeur);
}

const QStringList &CoffreMemoire::journal() const
{
    return m_journal;
}

void CoffreMemoire::viderJournal()
{
    m_journal.clear();
}

void CoffreMemoire::echouerSur(const QString &operation)
{
    m_echecs.insert(operation);
}

void CoffreMemoire::retirerEchec(const QString &operation)
{
    m_echecs.remove(operation);
}

void CoffreMemoire::verifier(const QString &operation) const
{
    // The whole text must match: "lire:a" fails reads of "a" but not its writes.
    if (m_echecs.contains(operation))
        throw ErreurCoffre(u"Coffre : opération impossible (" + operation + u")");
}
