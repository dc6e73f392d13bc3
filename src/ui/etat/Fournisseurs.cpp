#include "ui/etat/Fournisseurs.h"

#include <stdexcept>

#include "donnees/session/Session.h"
#include "plateforme/coeur/CoffreSecurise.h"
#include "plateforme/gui/ChargeurImages.h"
#include "plateforme/gui/ConnectiviteQt.h"
#include "plateforme/gui/OuvreurUrlSysteme.h"
#include "plateforme/gui/PartageBureau.h"
#include "plateforme/gui/Version.h"

Surcharges::Surcharges() = default;
Surcharges::~Surcharges() = default;
Surcharges::Surcharges(Surcharges &&) noexcept = default;
Surcharges &Surcharges::operator=(Surcharges &&) noexcept = default;

Fournisseurs::Fournisseurs(Surcharges surcharges, QObject *parent)
    : QObject(parent)
    , m_s(std::move(surcharges))
    , m_motifDeconnexion(std::nullopt)
    , m_rafraichir(0)
{
    if (!m_s.connectivite)
        m_s.connectivite = std::make_unique<ConnectiviteQt>();
    connect(
        m_s.connectivite.get(), &Connectivite::rapport, this, [this](bool connecte) { m_connecte.publier(connecte); });
    connect(m_s.connectivite.get(), &Connectivite::echec, this, [this](const QString &message) {
        m_connecte.echouer(std::make_exception_ptr(std::runtime_error(message.toStdString())));
    });
    m_s.connectivite->demarrer();
}

Fournisseurs::~Fournisseurs() = default;

Session &Fournisseurs::sessionProvider()
{
    if (!m_s.session)
        throw std::logic_error("sessionProvider");
    return *m_s.session;
}

Phase Fournisseurs::phaseDepartProvider() const
{
    return m_s.phaseDepart.value_or(Phase::connexion);
}

ControleurApp &Fournisseurs::phaseProvider()
{
    if (!m_phase)
        m_phase = std::make_unique<ControleurApp>(
            sessionProvider(), m_s.synchroniser, m_motifDeconnexion, phaseDepartProvider());
    return *m_phase;
}

FournisseurMutable<std::optional<QString>> &Fournisseurs::motifDeconnexionProvider()
{
    return m_motifDeconnexion;
}

FournisseurMutable<int> &Fournisseurs::rafraichirProvider()
{
    return m_rafraichir;
}

FournisseurVivant<bool> &Fournisseurs::connecteProvider()
{
    return m_connecte;
}

FournisseurVivant<qint64> &Fournisseurs::enAttenteProvider()
{
    return m_enAttente;
}

FournisseurVivant<QSet<QString>> &Fournisseurs::droitsProvider()
{
    return m_droits;
}

QCoro::Task<> Fournisseurs::partagerFichier(QByteArray octets, QString nom, QString mime)
{
    co_await ::partagerFichier(&partage(), std::move(octets), std::move(nom), std::move(mime));
}

Partage &Fournisseurs::partage()
{
    if (!m_s.partage)
        m_s.partage = std::make_unique<PartageBureau>();
    return *m_s.partage;
}

OuvreurUrl &Fournisseurs::ouvreurUrl()
{
    if (!m_s.ouvreurUrl)
        m_s.ouvreurUrl = std::make_unique<OuvreurUrlSysteme>();
    return *m_s.ouvreurUrl;
}

ChargeurImages &Fournisseurs::chargeurImages()
{
    if (!m_s.chargeurImages)
        m_s.chargeurImages = std::make_unique<ChargeurImages>();
    return *m_s.chargeurImages;
}

QString Fournisseurs::versionTexteProvider() const
{
    return texteVersion(m_s.versionProduit.value_or(versionProduit()));
}
