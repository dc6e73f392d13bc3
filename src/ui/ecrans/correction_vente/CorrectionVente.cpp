#include "ui/ecrans/correction_vente/CorrectionVente.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "domaine/Correction.h"
#include "domaine/Statuts.h"
#include "donnees/api/ClientApi.h"
#include "donnees/session/Session.h"
#include "donnees/session/IdUtilisateur.h"
#include "donnees/sync/MoteurSync.h"
#include "l10n/L.h"
#include "plateforme/coeur/Horloge.h"
#include "ui/DialogueConfirmation.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"

namespace
{

constexpr int heuresCorrection = 48;

}

CorrectionVente::CorrectionVente(Fournisseurs &fournisseurs, Modification modification, QWidget *parent)
    : QWidget(parent)
    , m_fournisseurs(fournisseurs)
    , m_modification(std::move(modification))
    , m_ligne(new QLabel(this))
    , m_boutons(new QWidget(this))
    , m_modifier(new Bouton(Bouton::Style::Contour, QString(), m_boutons))
    , m_annuler(new Bouton(Bouton::Style::Contour, QString(), m_boutons))
{
    setObjectName(QStringLiteral("correctionVente"));
    m_ligne->setObjectName(QStringLiteral("ligneCorrection"));
    m_modifier->setObjectName(QStringLiteral("modifierVente"));
    m_annuler->setObjectName(QStringLiteral("annulerVente"));
    m_modifier->definirIcone(QStringLiteral("edit"));
    m_annuler->definirIcone(QStringLiteral("cancel"));
    m_annuler->definirDanger(true);
    m_ligne->setAlignment(Qt::AlignCenter);
    m_ligne->setWordWrap(true);
    m_ligne->setForegroundRole(QPalette::PlaceholderText);
    auto *ligne = new QHBoxLayout(m_boutons);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(Espace::m);
    ligne->addWidget(m_modifier, 1);
    ligne->addWidget(m_annuler, 1);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, Espace::s, 0, 0);
    colonne->setSpacing(Espace::s);
    colonne->addWidget(m_ligne);
    colonne->addWidget(m_boutons);

    connect(m_modifier, &Bouton::clicked, this, [this] { modifier(); });
    connect(m_annuler, &Bouton::clicked, this, [this] { annuler(); });
    connect(&fournisseurs.droitsProvider(), &SignalChangement::change, this, &CorrectionVente::reconstruire);
    connect(&fournisseurs.connecteProvider(), &SignalChangement::change, this, &CorrectionVente::reconstruire);
    reconstruire();
}

CorrectionVente::~CorrectionVente() = default;

void CorrectionVente::definirVente(std::optional<Vente> vente)
{
    m_vente = std::move(vente);
    reconstruire();
}

bool CorrectionVente::occupe() const
{
    return m_occupe;
}

bool CorrectionVente::visible(const Vente &vente) const
{
    if (vente.statut != statutVente::validee || (vente.etat != etatSync::envoyee && vente.etat != etatSync::serveur))
        return false;
    Fournisseurs &f = m_fournisseurs;
    return peutCorriger(vente.venduPar,
        vente.venduLe,
        QStringLiteral("annuler_vente"),
        f.droitsProvider().valeurOu({}),
        heuresCorrection,
        idUtilisateur(f.sessionProvider()),
        f.horlogeProvider().maintenant());
}

void CorrectionVente::changeEvent(QEvent *evenement)
{
    if (evenement->type() == QEvent::LanguageChange)
        reconstruire();
    QWidget::changeEvent(evenement);
}

void CorrectionVente::reconstruire()
{
    const L *l = L::chercher(this);
    const bool montre = m_vente && l && visible(*m_vente);
    setVisible(montre);
    if (!montre)
        return;
    // Unknown connectivity counts as offline.
    const bool connecte = m_fournisseurs.connecteProvider().valeurOu(false);
    const QString echeance =
        m_vente->venduLe.toLocalTime().addSecs(qint64(heuresCorrection) * 3600).toString(QStringLiteral("dd/MM HH:mm"));
    m_ligne->setText(connecte ? l->t(u"Modifiable jusqu'au ", u"Editable until ", u"Inaweza kuhaririwa hadi ") + echeance
                              : l->t(u"Disponible en ligne", u"Available online", u"Inapatikana mtandaoni"));
    m_boutons->setVisible(connecte);
    m_modifier->setText(l->t(u"Modifier", u"Edit", u"Hariri"));
    m_annuler->setText(l->t(u"Annuler la vente", u"Cancel the sale", u"Ghairi mauzo"));
    // Without an edit to run, no button for it.
    m_modifier->setVisible(bool(m_modification));
    m_modifier->setEnabled(!m_occupe);
    m_annuler->setEnabled(!m_occupe);
}

QCoro::Task<> CorrectionVente::modifier()
{
    if (m_occupe || !m_vente || !m_modification)
        co_return;
    QPointer<CorrectionVente> moi(this);
    const Modification modification = m_modification;
    // Inert from here until the synchronisation after a save ends: the stored lines are stale until then, and a
    // second edit made from them would undo the first.
    m_occupe = true;
    reconstruire();
    QCoro::Task<bool> edition = modification(this, *m_vente);
    const bool corrigee = co_await std::move(edition);
    if (!moi)
        co_return;
    if (!corrigee || !moi->isVisible()) {
        moi->m_occupe = false;
        moi->reconstruire();
        co_return;
    }
    QCoro::Task<> suite = moi->apres();
    co_await std::move(suite);
}

QCoro::Task<> CorrectionVente::annuler()
{
    if (m_occupe || !m_vente)
        co_return;
    Navigateur *navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l)
        co_return;
    QPointer<CorrectionVente> moi(this);
    const QString venteId = m_vente->id;
    Fournisseurs &fournisseurs = m_fournisseurs;
    const QString pasDeConnexion = l->t(u"Pas de connexion au serveur. Vérifiez internet.",
        u"Cannot reach the server. Check your internet.",
        u"Hakuna muunganisho na seva. Angalia intaneti.");
    QCoro::Task<bool> question = DialogueConfirmation::demander(navigateur,
        l->t(u"Annuler la vente", u"Cancel the sale", u"Ghairi mauzo"),
        l->t(u"Le stock et la dette du client seront remis. La vente restera visible, marquée « Annulée ».",
            u"Stock and the customer's debt will be restored. The sale stays visible, marked « Cancelled ».",
            u"Hifadhi na deni la mteja vitarudishwa. Mauzo yataonekana, yakiwa « Yameghairiwa »."),
        l->t(u"Annuler", u"Cancel", u"Ghairi"),
        l->t(u"Confirmer", u"Confirm", u"Thibitisha"),
        true);
    const bool oui = co_await std::move(question);
    if (!oui || !moi || !moi->isVisible() || moi->m_occupe)
        co_return;
    moi->m_occupe = true;
    moi->reconstruire();
    std::exception_ptr erreur;
    try {
        QCoro::Task<nlohmann::ordered_json> appel = fournisseurs.apiProvider().annulerVente(venteId);
        co_await std::move(appel);
    } catch (...) {
        erreur = std::current_exception();
    }
    // The page left meanwhile: the cancellation comes in with the next synchronisation.
    if (!moi)
        co_return;
    if (erreur) {
        moi->m_occupe = false;
        moi->reconstruire();
        if (Navigateur *n = Navigateur::de(moi))
            n->montrerMessage(messageErreur(erreur, pasDeConnexion, "Annulation de vente"));
        co_return;
    }
    QCoro::Task<> suite = moi->apres();
    co_await std::move(suite);
}

QCoro::Task<> CorrectionVente::apres()
{
    QPointer<CorrectionVente> moi(this);
    Fournisseurs &fournisseurs = m_fournisseurs;
    m_occupe = true;
    reconstruire();
    QCoro::Task<BilanSync> synchro = fournisseurs.moteurProvider().synchroniser();
    co_await std::move(synchro);
    if (!moi)
        co_return;
    moi->m_occupe = false;
    moi->reconstruire();
    const L *l = L::chercher(moi);
    if (Navigateur *navigateur = Navigateur::de(moi); navigateur && l)
        navigateur->montrerMessage(l->t(u"Correction enregistrée.", u"Correction saved.", u"Marekebisho yamehifadhiwa."));
}
