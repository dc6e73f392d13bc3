/*
 * Shows the stored owner's answer as a column of company cards and renews it from the server. The
 * constructor subscribes to the stored row and to the connection state, then queues a first
 * actualiser, which fetches and stores the answer without touching the cards. The write changes
 * the stored row, and retranslate reads that row again to fill the labels, so what is displayed
 * comes from storage and not directly from the network. Cards are made on demand, reused by
 * position and hidden when there are more than entries.
 */
#include "ui/ecrans/tableau/EcranTableauProprietaire.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <exception>

#include "domaine/Format.h"
#include "donnees/api/ClientApi.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/requetes/TableauProprietaire.h"
#include "donnees/session/IdUtilisateur.h"
#include "donnees/session/Session.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/Carte.h"

namespace
{

// An amount of the card, or "—" when it or its currency cannot be read.
QString montantCarte(const std::optional<qint64> &montant, const std::optional<QString> &devise)
{
    // Each amount is guarded on its own, so an unknown currency puts a dash on the figures of that
    // company while the rest of the page still fills.
    if (!montant || !devise)
        return QStringLiteral("—");
    try {
        return Format::montant(*montant, *devise);
    } catch (const std::exception &erreur) {
        qWarning("Tableau du propriétaire : %s", erreur.what());
        return QStringLiteral("—");
    }
}

}

EcranTableauProprietaire::EcranTableauProprietaire(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_requetes(fournisseurs.baseProvider())
    , m_stocke(m_requetes.tableauProprietaire(this))
    , m_actualiser(new Bouton(Bouton::Style::Texte, QString(), this))
    , m_vide(new QLabel(this))
{
    setObjectName(QStringLiteral("EcranTableauProprietaire"));
    m_actualiser->setObjectName(QStringLiteral("actualiser"));
    m_actualiser->definirIcone(QStringLiteral("refresh"));
    m_vide->setObjectName(QStringLiteral("aucuneDonnee"));
    m_vide->setAlignment(Qt::AlignCenter);
    ajouter(m_actualiser);
    ajouter(m_vide);

    connect(m_actualiser, &Bouton::clicked, this, [this] { actualiser(); });
    auto *raccourci = new QShortcut(QKeySequence::Refresh, this);
    connect(raccourci, &QShortcut::activated, this, [this] { actualiser(); });
    connect(m_stocke, &RequeteVivante::change, this, &EcranTableauProprietaire::rafraichir);
    connect(&fournisseurs.connecteProvider(), &SignalChangement::change, this, &EcranTableauProprietaire::rafraichir);
    // The stored answer shows at once; the server is asked right after, without waiting here.
    QPointer<EcranTableauProprietaire> moi(this);
    // Queued, so the request starts from the event loop once construction is over. The QPointer
    // covers a screen destroyed before its turn comes.
    QMetaObject::invokeMethod(
        this,
        [moi] {
            if (moi)
                moi->actualiser();
        },
        Qt::QueuedConnection);
}

EcranTableauProprietaire::~EcranTableauProprietaire() = default;

bool EcranTableauProprietaire::occupe() const
{
    return m_occupe;
}

QCoro::Task<> EcranTableauProprietaire::actualiser()
{
    // Leaves at once when another run holds the screen or when the connection state is false or
    // still unknown, hence valeurOu(false).
    ActionOccupee action(this, m_occupe);
    if (action.refusee() || !m_fournisseurs.connecteProvider().valeurOu(false))
        co_return;
    QPointer<EcranTableauProprietaire> moi(this);
    Fournisseurs &fournisseurs = m_fournisseurs;
    // Copied into the coroutine because the screen may be destroyed during an await; the write
    // below must not go through its members.
    const RequetesTableau requetes = m_requetes;
    // Read before the request, so the answer is stored under the user who asked for it even if the
    // session changes while waiting.
    const QString utilisateur = idUtilisateur(fournisseurs.sessionProvider()).value_or(QString());
    // Redraws while m_occupe is set, which shows the button as busy and disables it.
    rafraichir();
    try {
        QCoro::Task<nlohmann::ordered_json> appel = fournisseurs.apiProvider().tableauProprietaire();
        nlohmann::ordered_json reponse = co_await std::move(appel);
        QCoro::Task<void> ecriture = requetes.enregistrerTableauProprietaire(std::move(reponse), utilisateur);
        co_await std::move(ecriture);
    } catch (const ErreurApi &) {
        // Offline or refused: the stored answer stays.
    } catch (const ErreurFormatReponse &) {
        // Not a list: as a refusal.
    } catch (const std::exception &erreur) {
        qWarning("Tableau du propriétaire : %s", erreur.what());
    } catch (...) {
        qWarning("Tableau du propriétaire : erreur inconnue");
    }
    // Checked after the write and not before, so closing the screen does not lose the answer. Past
    // this point members are used again, which needs a living screen.
    if (!moi)
        co_return;
    // Released before the redraw, because retranslate reads m_occupe to decide whether the button
    // is enabled again.
    action.liberer();
    rafraichir();
}

EcranTableauProprietaire::CarteEntreprise &EcranTableauProprietaire::carte(int index)
{
    // Makes the cards missing up to index: with one card present, index 2 adds two. The returned
    // reference points into m_cartes and may dangle once a later call appends, so use it before
    // asking for another card.
    while (m_cartes.size() <= index) {
        CarteEntreprise c;
        c.carte = new Carte(this);
        c.carte->setObjectName(QStringLiteral("entreprise_") + QString::number(m_cartes.size()));
        c.nom = new QLabel(c.carte);
        c.nom->setObjectName(QStringLiteral("nomEntreprise"));
        c.nom->setFont(police(font(), Typo::Titre, QFont::Bold));
        c.carte->ajouter(c.nom);
        auto *grille = new QWidget(c.carte);
        auto *disposition = new QGridLayout(grille);
        disposition->setContentsMargins(0, Espace::xs, 0, 0);
        disposition->setVerticalSpacing(Espace::s);
        // The order of these keys is the row order, and must match `libelles` and `valeurs` in
        // retranslate, which are paired with the rows by index alone.
        for (const char *cle : { "ventesJour", "ventesMois", "creances", "dettes", "alertes" }) {
            auto *libelle = new QLabel(grille);
            auto *valeur = new QLabel(grille);
            valeur->setObjectName(QString::fromLatin1(cle));
            valeur->setFont(police(font(), Typo::Corps, QFont::DemiBold));
            valeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The number of rows already made is the next free grid row: 0 for ventesJour, up to 4
            // for alertes.
            const int rang = int(c.lignes.size());
            disposition->addWidget(libelle, rang, 0);
            disposition->addWidget(valeur, rang, 1);
            c.lignes.append(std::make_pair(libelle, valeur));
        }
        c.carte->ajouter(grille);
        ajouter(c.carte);
        m_cartes.append(c);
    }
    return m_cartes[index];
}

void EcranTableauProprietaire::retranslate(const L &l)
{
    definirTitre(l.t(TexteCommun::tableauProprietaire));
    m_actualiser->setText(l.t(TexteCommun::actualiser));
    m_actualiser->definirOccupe(m_occupe);
    m_actualiser->setEnabled(!m_occupe && m_fournisseurs.connecteProvider().valeurOu(false));

    std::optional<QString> stocke;
    // Two levels of absence: the query may not have delivered yet, or it delivered and no row is
    // stored. Both leave `stocke` empty.
    if (m_stocke->aUneValeur() && m_stocke->valeur())
        stocke = m_stocke->valeur()->valeur;
    // The current user is passed along with the stored text; a result without a value becomes an
    // empty list, which shows the "no data" label instead of cards.
    const QList<EntrepriseProprietaire> entrees =
        lireTableauProprietaire(stocke, idUtilisateur(m_fournisseurs.sessionProvider()).value_or(QString()))
            .value_or(QList<EntrepriseProprietaire>{});

    m_vide->setVisible(entrees.isEmpty());
    m_vide->setText(l.t(TexteCommun::aucuneDonnee));
    const QStringList libelles{ l.t(TexteCommun::ventesDuJour),
        l.t(u"Ventes du mois", u"This month's sales", u"Mauzo ya mwezi"),
        l.t(u"Créances", u"Receivables", u"Madeni ya wateja"),
        l.t(u"Dettes", u"Payables", u"Madeni"),
        l.t(u"Alertes", u"Alerts", u"Tahadhari") };
    for (int i = 0; i < entrees.size(); ++i) {
        const EntrepriseProprietaire &e = entrees.at(i);
        CarteEntreprise &c = carte(i);
        c.carte->show();
        c.nom->setText(e.nom.value_or(QStringLiteral("—")));
        const QStringList valeurs{ montantCarte(e.ventesJour, e.devise),
            montantCarte(e.ventesMois, e.devise),
            montantCarte(e.creances, e.devise),
            montantCarte(e.dettes, e.devise),
            e.alertes };
        for (int j = 0; j < c.lignes.size(); ++j) {
            c.lignes.at(j).first->setText(libelles.at(j));
            c.lignes.at(j).second->setText(valeurs.at(j));
        }
    }
    // Surplus cards are hidden, not deleted: after three companies, an answer with one hides cards
    // 1 and 2, and they are shown again if the list grows.
    for (qsizetype i = entrees.size(); i < m_cartes.size(); ++i)
        m_cartes.at(i).carte->hide();
}
