#include "plateforme/coeur/CoffreIdentifiants.h"

namespace
{

const QString s_lectureIdentifiants = QStringLiteral("lecture");
const QString s_ecritureIdentifiants = QStringLiteral("écriture");
const QString s_suppressionIdentifiants = QStringLiteral("suppression");

// Same wording as the other vaults: key and operation, never the value.
ErreurCoffre _erreurIdentifiants(const QString &operation, const QString &cle, const QString &cause)
{
    return ErreurCoffre(u"Coffre : " + operation + u" de « " + cle + u" » impossible (" + cause + u")");
}

// The first secret of an entry: "<pieces> <generation>" and a line feed, then the first piece of the value.
struct EnteteIdentifiants {
    int pieces = 0;
    int generation = 0;
    QByteArray premiere;
};

std::optional<EnteteIdentifiants> _enteteIdentifiants(const QByteArray &octets)
{
    const qsizetype fin = octets.indexOf('\n');
    if (fin < 0)
        return std::nullopt;
    const QList<QByteArray> champs = octets.left(fin).split(' ');
    if (champs.size() != 2)
        return std::nullopt;
    bool pieces = false;
    bool generation = false;
    EnteteIdentifiants entete{ champs[0].toInt(&pieces), champs[1].toInt(&generation), octets.mid(fin + 1) };
    if (!pieces || !generation || entete.pieces < 1 || entete.generation < 0 || entete.generation > 1)
        return std::nullopt;
    return entete;
}

}

CoffreIdentifiants::CoffreIdentifiants(QString service, std::unique_ptr<MagasinIdentifiants> magasin)
    : m_service(std::move(service))
    , m_magasin(std::move(magasin))
{
}

CoffreIdentifiants::~CoffreIdentifiants() = default;

QCoro::Task<std::optional<QString>> CoffreIdentifiants::lire(QString cle)
{
    co_return lireMaintenant(cle);
}

QCoro::Task<> CoffreIdentifiants::ecrire(QString cle, QString valeur)
{
    ecrireMaintenant(cle, valeur);
    co_return;
}

QCoro::Task<> CoffreIdentifiants::supprimer(QString cle)
{
    supprimerMaintenant(cle);
    co_return;
}

QString CoffreIdentifiants::cible(const QString &cle, int generation, int piece) const
{
    QString resultat = m_service + u'/' + cle;
    if (piece > 1)
        resultat += u'#' + QString::number(generation) + u'.' + QString::number(piece);
    return resultat;
}

std::optional<QString> CoffreIdentifiants::lireMaintenant(const QString &cle)
{
    const auto premiere = m_magasin->lire(cible(cle, 0, 1));
    if (premiere.issue == MagasinIdentifiants::Issue::Absent)
        return std::nullopt;
    if (premiere.issue == MagasinIdentifiants::Issue::Echec)
        throw _erreurIdentifiants(s_lectureIdentifiants, cle, premiere.erreur);
    const auto entete = _enteteIdentifiants(premiere.octets);
    if (!entete)
        throw _erreurIdentifiants(s_lectureIdentifiants, cle, QStringLiteral("contenu illisible"));
    QByteArray octets = entete->premiere;
    for (int piece = 2; piece <= entete->pieces; ++piece) {
        const auto suite = m_magasin->lire(cible(cle, entete->generation, piece));
        if (suite.issue == MagasinIdentifiants::Issue::Echec)
            throw _erreurIdentifiants(s_lectureIdentifiants, cle, suite.erreur);
        if (suite.issue == MagasinIdentifiants::Issue::Absent)
            throw _erreurIdentifiants(s_lectureIdentifiants, cle, QStringLiteral("contenu incomplet"));
        octets += suite.octets;
    }
    return QString::fromUtf8(octets);
}

CoffreIdentifiants::Stocke CoffreIdentifiants::stocke(const QString &cle, const QString &operation)
{
    const auto premiere = m_magasin->lire(cible(cle, 0, 1));
    if (premiere.issue == MagasinIdentifiants::Issue::Absent)
        return {};
    if (premiere.issue == MagasinIdentifiants::Issue::Echec)
        throw _erreurIdentifiants(operation, cle, premiere.erreur);
    // An unreadable entry still has its own first secret to replace or remove.
    const auto entete = _enteteIdentifiants(premiere.octets);
    return entete ? Stocke{ entete->pieces, entete->generation } : Stocke{ 1, 0 };
}

void CoffreIdentifiants::ecrireMaintenant(const QString &cle, const QString &valeur)
{
    const Stocke ancien = stocke(cle, s_ecritureIdentifiants);
    const QByteArray octets = valeur.toUtf8();
    const int pieces = octets.isEmpty() ? 1 : int((octets.size() + taillePiece - 1) / taillePiece);
    // The other pieces go under the other generation's names, then the first secret names them: a write broken
    // off on the way leaves the old value whole.
    const int generation = ancien.pieces > 0 ? 1 - ancien.generation : 0;
    for (int piece = pieces; piece >= 1; --piece) {
        QByteArray contenu = octets.mid((piece - 1) * taillePiece, taillePiece);
        if (piece == 1)
            contenu.prepend(QByteArray::number(pieces) + ' ' + QByteArray::number(generation) + '\n');
        const auto resultat = m_magasin->ecrire(cible(cle, generation, piece), contenu);
        if (resultat.issue != MagasinIdentifiants::Issue::Fait)
            throw _erreurIdentifiants(s_ecritureIdentifiants, cle, resultat.erreur);
    }
    // The old generation's pieces are left over now; one that cannot go stays unread.
    for (int piece = 2; piece <= ancien.pieces; ++piece)
        m_magasin->supprimer(cible(cle, ancien.generation, piece));
}

void CoffreIdentifiants::supprimerMaintenant(const QString &cle)
{
    const Stocke ancien = stocke(cle, s_suppressionIdentifiants);
    if (ancien.pieces == 0)
        return;
    // The first secret first: once it is gone the entry is absent, whatever becomes of the other pieces.
    const auto resultat = m_magasin->supprimer(cible(cle, 0, 1));
    if (resultat.issue == MagasinIdentifiants::Issue::Echec)
        throw _erreurIdentifiants(s_suppressionIdentifiants, cle, resultat.erreur);
    for (int piece = 2; piece <= ancien.pieces; ++piece)
        m_magasin->supprimer(cible(cle, ancien.generation, piece));
}
