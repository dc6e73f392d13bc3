/*
 * Shows one production batch as a page and drives its actions. A live query on the batch and the
 * shared refresh signal both call rafraichir; retranslate then empties the body and construire
 * rebuilds it from the batch and its JSON details. The product is read on its own by lireProduit,
 * which asks for another redraw when it arrives. The action bar lies outside the body, and
 * construire picks its buttons from the status. Starting and cancelling go through executer, which
 * turns a failure into a message, while consumption and closing open sheets.
 */
#include "ui/ecrans/production/EcranFicheLot.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "domaine/Decimal.h"
#include "domaine/SaisieLot.h"
#include "domaine/Statuts.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/RequetesProduction.h"
#include "donnees/session/DevisePrix.h"
#include "donnees/session/Session.h"
#include "donnees/sync/EcrituresLocales.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/production/FeuilleCloture.h"
#include "ui/ecrans/production/FeuilleConsommation.h"
#include "ui/ecrans/production/PastilleStatut.h"
#include "ui/ecrans/production/StatutLot.h"
#include "ui/ecrans/production/TextesProduction.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/CarteDegrade.h"
#include "ui/widgets/DialogueConfirmation.h"
#include "ui/widgets/Vignette.h"

using nlohmann::ordered_json;

namespace
{

constexpr Texte texteALaSynchro{ u"à la synchro", u"after sync", u"baada ya kusawazisha" };

// A value of a details entry as text: none when absent or null; a text as it is, any other value in its JSON form.
std::optional<QString> valeurTexte(const ordered_json &entree, const char *cle)
{
    const auto it = entree.find(cle);
    if (it == entree.end() || it->is_null())
        return std::nullopt;
    // Text is taken out with get because dump would keep the JSON quotes around it. A number has
    // none, so 2.5 comes out of dump as plain 2.5.
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

struct Rangee {
    QString libelle;
    QString detail;
    QString valeur;
};

QLabel *texte(const QString &contenu, const QString &nom, const QFont &police, QWidget *parent)
{
    auto *label = new QLabel(contenu, parent);
    label->setObjectName(nom);
    label->setFont(police);
    label->setWordWrap(true);
    return label;
}

// A figure: its label over its value, in a card.
QWidget *figure(const QString &cle, const QString &libelle, const QString &valeur, QWidget *parent)
{
    auto *carte = new Carte(parent);
    carte->setObjectName(cle);
    carte->colonne()->setSpacing(Espace::xs);
    carte->ajouter(texte(libelle, QStringLiteral("libelle"), police(parent->font(), Typo::Legende), carte));
    carte->ajouter(
        texte(valeur, QStringLiteral("valeur"), police(parent->font(), Typo::Titre, QFont::ExtraBold), carte));
    return carte;
}

// Puts two widgets side by side at equal width, or lets the first fill the line when b is null.
// The layout comes back without a parent, so the caller must add it to another one, which then
// owns it.
QHBoxLayout *paire(QWidget *a, QWidget *b)
{
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(Espace::m);
    rangee->addWidget(a, 1);
    if (b)
        rangee->addWidget(b, 1);
    return rangee;
}

// A section: its bold title and its rows (label with an optional grey line under it, value at the right).
QWidget *section(const QString &cle, const QString &titre, const std::vector<Rangee> &rangees, QWidget *parent)
{
    const ThemeEntreprise &theme = themeCourant();
    auto *carte = new Carte(parent);
    carte->setObjectName(cle);
    carte->ajouter(
        texte(titre, QStringLiteral("titreSection"), police(parent->font(), Typo::Corps, QFont::Bold), carte));
    for (const Rangee &r : rangees) {
        auto *ligne = new QWidget(carte);
        ligne->setObjectName(QStringLiteral("rangee"));
        auto *gauche = new QVBoxLayout;
        gauche->setSpacing(2);
        gauche->addWidget(texte(r.libelle, QStringLiteral("libelle"), police(parent->font(), Typo::Corps), ligne));
        if (!r.detail.isEmpty()) {
            auto *detail = texte(r.detail, QStringLiteral("detail"), police(parent->font(), Typo::Legende), ligne);
            detail->setStyleSheet(QStringLiteral("color: %1;").arg(css(theme.texteSecondaire)));
            gauche->addWidget(detail);
        }
        auto *valeur =
            texte(r.valeur, QStringLiteral("valeur"), police(parent->font(), Typo::Corps, QFont::DemiBold), ligne);
        valeur->setWordWrap(false);
        valeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *h = new QHBoxLayout(ligne);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(Espace::m);
        h->addLayout(gauche, 1);
        h->addWidget(valeur);
        carte->ajouter(ligne);
    }
    return carte;
}

}

// Builds the empty frame only: the body stays blank and the bar hidden until the live query has a
// batch. The query gets m_lotId rather than the parameter, which has been moved from by then; this
// relies on m_lotId being declared before m_lot in the class.
EcranFicheLot::EcranFicheLot(Fournisseurs &fournisseurs, QString lotId, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_lotId(std::move(lotId))
    , m_corps(new QWidget(this))
    , m_corpsDisposition(new QVBoxLayout(m_corps))
    , m_actions(new QWidget(this))
    , m_annuler(new Bouton(Bouton::Style::Contour, QString(), m_actions))
    , m_demarrer(new BoutonDegrade(
          couleursEntreprise(fournisseurs.sessionProvider().entreprise()), QString(), nullptr, m_actions))
    , m_consommer(new Bouton(Bouton::Style::Contour, QString(), m_actions))
    , m_cloturer(new BoutonDegrade(
          couleursEntreprise(fournisseurs.sessionProvider().entreprise()), QString(), nullptr, m_actions))
    , m_lot(RequetesProduction(fournisseurs.baseProvider()).lot(m_lotId, this))
{
    setObjectName(QStringLiteral("EcranFicheLot"));
    m_corps->setObjectName(QStringLiteral("ficheLot"));
    m_corpsDisposition->setContentsMargins(0, 0, 0, 0);
    m_corpsDisposition->setSpacing(Espace::m);
    m_actions->setObjectName(QStringLiteral("barreActions"));
    m_actions->setAutoFillBackground(true);
    m_annuler->setObjectName(QStringLiteral("annulerLot"));
    m_demarrer->setObjectName(QStringLiteral("demarrerLot"));
    m_consommer->setObjectName(QStringLiteral("consommerLot"));
    m_consommer->definirIcone(QStringLiteral("download"));
    m_cloturer->setObjectName(QStringLiteral("cloturerLot"));
    // The returned Task is dropped here and for the three other actions. A QCoro coroutine starts
    // at once and goes on without its Task, so it can outlive the page and has to guard what it
    // touches after a wait.
    m_demarrer->definirAction([this] { demarrer(); });
    m_cloturer->definirAction([this] { cloturer(); });
    connect(m_annuler, &Bouton::clicked, this, [this] { annuler(); });
    connect(m_consommer, &Bouton::clicked, this, [this] { consommer(); });

    auto *actions = new QVBoxLayout(m_actions);
    actions->setContentsMargins(Espace::l, Espace::s, Espace::l, Espace::l);
    actions->setSpacing(Espace::s);
    actions->addWidget(m_annuler);
    actions->addWidget(m_demarrer);
    actions->addWidget(m_consommer);
    actions->addWidget(m_cloturer);
    m_actions->hide();

    ajouter(m_corps);
    connect(m_lot, &RequeteVivante::change, this, &EcranFicheLot::rafraichir);
    connect(&fournisseurs.rafraichirProvider(), &SignalChangement::change, this, &EcranFicheLot::rafraichir);
}

EcranFicheLot::~EcranFicheLot() = default;

const QString &EcranFicheLot::lotId() const
{
    return m_lotId;
}

// The live query holds an optional batch, so there are two ways to have none: no answer yet, or an
// answer without a batch. Both come out as nullopt, and callers need a single test.
std::optional<Lot> EcranFicheLot::lot() const
{
    if (!m_lot->aUneValeur())
        return std::nullopt;
    return m_lot->valeur();
}

void EcranFicheLot::resizeEvent(QResizeEvent *evenement)
{
    PageEcran::resizeEvent(evenement);
    placerActions();
}

// Sets the bar along the bottom edge, outside any layout, and reserves its height plus a margin.
// With a page 800 high and a bar of 120, the bar starts at 680; a hidden bar counts as 0 and only
// the margin is reserved.
void EcranFicheLot::placerActions()
{
    const int hauteur = m_actions->isVisible() ? m_actions->sizeHint().height() : 0;
    reserverBas(hauteur + Espace::l);
    m_actions->setGeometry(0, height() - hauteur, width(), hauteur);
    m_actions->raise();
}

// takeAt hands each item over, so the item must be deleted here, and its widget separately because
// a layout item does not own it. The walk goes one level down, which is enough for the rows made
// by paire; widgets inside a card go with the card.
void EcranFicheLot::viderCorps()
{
    while (QLayoutItem *element = m_corpsDisposition->takeAt(0)) {
        if (QWidget *w = element->widget()) {
            // Hidden at once because deleteLater waits for the event loop: until then the old
            // cards would stay visible among the new ones.
            w->hide();
            w->deleteLater();
        } else if (QLayout *sous = element->layout()) {
            while (QLayoutItem *enfant = sous->takeAt(0)) {
                if (QWidget *w = enfant->widget()) {
                    w->hide();
                    w->deleteLater();
                }
                delete enfant;
            }
        }
        delete element;
    }
}

// Rebuilds the body on each call instead of updating its labels, so a change of language and a
// change of data follow one path. Without a batch the title is emptied and the bar hidden.
void EcranFicheLot::retranslate(const L &l)
{
    const std::optional<Lot> courant = lot();
    viderCorps();
    if (!courant) {
        definirTitre(QString());
        m_actions->hide();
        placerActions();
        return;
    }
    // The product is read when its id changes, not at each redraw. The id is recorded before the
    // call because lireProduit ends in a redraw, which would otherwise start the read again.
    if (m_produitDemande != courant->produitId) {
        m_produitDemande = courant->produitId;
        lireProduit(courant->produitId);
    }
    construire(l, *courant);
}

// Takes the id by value because a reference could dangle once the coroutine is suspended. A failed
// read is logged and then ends like an article not found: m_produit becomes empty and the sheet
// shows a dash for the name.
QCoro::Task<> EcranFicheLot::lireProduit(QString produitId)
{
    QPointer<EcranFicheLot> moi(this);
    std::optional<Article> produit;
    try {
        auto lecture = RequetesProduction(m_fournisseurs.baseProvider()).article(produitId);
        produit = co_await std::move(lecture);
    } catch (const std::exception &e) {
        qWarning("Produit du lot : %s", e.what());
    }
    // Drops an answer that came too late. If product A was asked and the batch then moved to B,
    // m_produitDemande holds B, so the answer for A must not take its place.
    if (!moi || moi->m_produitDemande != produitId)
        co_return;
    moi->m_produit = std::move(produit);
    moi->rafraichir();
}

void EcranFicheLot::construire(const L &l, const Lot &lot)
{
    const QString devise = devisePrincipale(m_fournisseurs.sessionProvider());
    const QStringList couleurs = couleursEntreprise(m_fournisseurs.sessionProvider().entreprise());
    const ThemeEntreprise &theme = themeCourant();
    const ordered_json details = Production::detailsDe(lot);
    const QString unite = Details::texte(details, "unite");
    const LibelleStatut statut = Production::statutLot(l, lot.statut);
    const QString numero = lot.numero.value_or(l.t(TexteCommun::provisoire));
    definirTitre(numero);
    // m_produit can still belong to the previous product while the next read runs. It counts only
    // when its id matches the batch; otherwise the header shows a dash and the thumbnail gets no
    // photo.
    const std::optional<Article> produit = m_produit && m_produit->id == lot.produitId ? m_produit : std::nullopt;

    // Header over the company gradient.
    auto *entete = new QWidget;
    auto *carteEntete = new CarteDegrade(couleurs, entete, m_corps);
    carteEntete->setObjectName(QStringLiteral("enteteLot"));
    const QColor surDegrade = carteEntete->couleurTexte();
    auto *cadreVignette = new QFrame(entete);
    cadreVignette->setObjectName(QStringLiteral("cadreVignette"));
    // The selector by object name keeps the background and the rounding on the frame; a bare
    // declaration would also reach the widgets inside it.
    cadreVignette->setStyleSheet(QStringLiteral("#cadreVignette { background: %1; border-radius: %2px; }")
                                     .arg(css(theme.surface))
                                     .arg(Rayon::petit));
    auto *dansCadre = new QVBoxLayout(cadreVignette);
    dansCadre->setContentsMargins(Espace::xs, Espace::xs, Espace::xs, Espace::xs);
    dansCadre->addWidget(new Vignette(m_fournisseurs, produit ? produit->photo : std::nullopt, 56, cadreVignette));
    QFont grand = police(font(), Typo::Titre, QFont::ExtraBold);
    auto *nom = texte(produit ? produit->nom : QStringLiteral("—"), QStringLiteral("nomProduit"), grand, entete);
    nom->setStyleSheet(QStringLiteral("color: %1;").arg(css(surDegrade)));
    auto *sousTitre = texte(numero, QStringLiteral("numeroLot"), police(font(), Typo::Corps), entete);
    sousTitre->setStyleSheet(QStringLiteral("color: %1;").arg(css(surDegrade, 0.9)));
    auto *pastille = new PastilleStatut(statut, entete);
    pastille->setObjectName(QStringLiteral("statutLot"));
    pastille->definirFond(theme.surface);
    auto *colonneEntete = new QVBoxLayout;
    colonneEntete->setSpacing(Espace::xs);
    colonneEntete->addWidget(nom);
    colonneEntete->addWidget(sousTitre);
    colonneEntete->addWidget(pastille, 0, Qt::AlignLeft);
    auto *ligneEntete = new QHBoxLayout(entete);
    ligneEntete->setContentsMargins(0, 0, 0, 0);
    ligneEntete->setSpacing(Espace::m);
    ligneEntete->addWidget(cadreVignette, 0, Qt::AlignTop);
    ligneEntete->addLayout(colonneEntete, 1);
    m_corpsDisposition->addWidget(carteEntete);

    // Figures.
    const QString obtenue = lot.quantiteObtenue
        ? Production::quantiteEtUnite(*lot.quantiteObtenue, Production::uniteObtenue(details))
        : QStringLiteral("—");
    m_corpsDisposition->addLayout(paire(figure(QStringLiteral("figureQuantiteVisee"),
                                            l.t(TexteProduction::quantiteVisee),
                                            Production::quantiteEtUnite(lot.quantiteVisee, unite),
                                            m_corps),
        figure(QStringLiteral("figureQuantiteObtenue"), l.t(TexteProduction::quantiteObtenue), obtenue, m_corps)));
    // A known total wins whatever the status. Without one, a closed batch says that the figure
    // comes after sync, and other statuses show a dash.
    QString total = lot.statut == statutLot::cloture ? l.t(texteALaSynchro) : QStringLiteral("—");
    if (lot.coutTotal)
        total = Production::montant(*lot.coutTotal, devise);
    m_corpsDisposition->addLayout(paire(figure(QStringLiteral("figureCoutPrevu"),
                                            l.t(TexteProduction::coutPrevu),
                                            Production::montant(lot.coutPrevu, devise),
                                            m_corps),
        figure(QStringLiteral("figureCoutTotal"), l.t(TexteProduction::coutTotal), total, m_corps)));
    // The unit cost is stored as text: Decimal reads it and versInt64 gives the integer that
    // montant formats. Text that does not parse is shown as it stands, and the card is left out
    // while the cost is absent.
    if (lot.coutUnitaire) {
        const std::optional<Decimal> unitaire = Decimal::lire(*lot.coutUnitaire);
        const QString valeur = unitaire ? Production::montant(unitaire->versInt64(), devise) : *lot.coutUnitaire;
        const QString uniteBase = Details::texte(Details::objet(details, "produit"), "unite_base");
        m_corpsDisposition->addLayout(paire(figure(QStringLiteral("figureCoutRevient"),
                                                l.t(u"Coût de revient", u"Unit cost", u"Gharama kwa kipimo"),
                                                valeur + QStringLiteral(" / ") + uniteBase,
                                                m_corps),
            nullptr));
    }

    // Sections.
    auto montantEntree = [&devise](const ordered_json &entree, const char *cle) {
        // An entry is shown in its own currency when it names one, otherwise in the main currency:
        // 1500 with an empty devise is formatted in the main one. A missing amount counts as 0.
        const QString code = Details::texte(entree, "devise");
        return Production::montant(Details::entier(entree, cle).value_or(0), code.isEmpty() ? devise : code);
    };
    auto quantiteEntree = [](const ordered_json &entree) {
        return Production::quantiteEtUnite(valeurTexte(entree, "quantite").value_or(QStringLiteral("0")),
            valeurTexte(entree, "unite").value_or(QString()));
    };
    auto libelle = [](const ordered_json &entree, const char *cle) {
        return valeurTexte(entree, cle).value_or(QStringLiteral("—"));
    };
    std::vector<Rangee> matieres;
    std::vector<Rangee> chargesPrevues;
    for (const ordered_json &entree : Details::liste(details, "lignes_prevues")) {
        const QString type = Details::texte(entree, "type");
        if (type == u"matiere")
            matieres.push_back(
                { libelle(entree, "article"), quantiteEntree(entree), montantEntree(entree, "montant") });
        else if (type == u"charge")
            chargesPrevues.push_back({ libelle(entree, "libelle"), QString(), montantEntree(entree, "montant") });
    }
    std::vector<Rangee> consommations;
    for (const ordered_json &entree : Details::liste(details, "consommations")) {
        QString detail = quantiteEntree(entree);
        if (const auto date = valeurTexte(entree, "date")) {
            // The date is shown in the device's time zone: 08:15 UTC reads 11:15 at UTC+3. One
            // that does not parse is added as raw text, and an entry without a date shows its
            // quantity alone.
            const QDateTime quand = QDateTime::fromString(*date, Qt::ISODateWithMs);
            detail += QStringLiteral(" · ")
                + (quand.isValid() ? quand.toLocalTime().toString(QStringLiteral("dd/MM HH:mm")) : *date);
        }
        // A missing amount is kept apart from an amount of 0: the first shows the sync text, the
        // second a real zero.
        const std::optional<qint64> valeur = Details::entier(entree, "montant_principal");
        consommations.push_back({ libelle(entree, "article"),
            detail,
            valeur ? Production::montant(*valeur, devise) : l.t(texteALaSynchro) });
    }
    const ordered_json totaux = Details::objet(details, "totaux");
    // The total is appended after the rows so that it comes last, and only when there are rows:
    // alone, it would make the list non-empty and bring up a section holding just a total.
    if (!consommations.empty()) {
        if (const std::optional<qint64> consomme = Details::entier(totaux, "consomme"))
            consommations.push_back({ l.t(TexteCommun::total), QString(), Production::montant(*consomme, devise) });
    }
    std::vector<Rangee> charges;
    for (const ordered_json &entree : Details::liste(details, "charges"))
        charges.push_back({ libelle(entree, "libelle"), QString(), montantEntree(entree, "montant") });
    std::vector<Rangee> achats;
    for (const ordered_json &entree : Details::liste(details, "achats")) {
        achats.push_back({ libelle(entree, "numero"),
            valeurTexte(entree, "produits").value_or(QString()),
            Production::montant(Details::entier(entree, "total_principal").value_or(0), devise) });
    }
    // The order of this table is the order on the page. It points at the local vectors above, so
    // it is valid only inside this function, and an empty vector leaves its section out.
    const std::pair<const char *, std::pair<Texte, const std::vector<Rangee> *>> sections[] = {
        { "sectionMatieresPrevues", { TexteProduction::matieresPrevues, &matieres } },
        { "sectionChargesPrevues", { TexteProduction::chargesPrevues, &chargesPrevues } },
        { "sectionConsommations", { { u"Consommations", u"Consumption", u"Matumizi" }, &consommations } },
        { "sectionChargesDuLot", { TexteProduction::chargesDuLot, &charges } },
        { "sectionAchats", { { u"Achats rattachés", u"Linked purchases", u"Manunuzi yaliyounganishwa" }, &achats } },
    };
    for (const auto &[cle, contenu] : sections) {
        if (!contenu.second->empty())
            m_corpsDisposition->addWidget(
                section(QString::fromLatin1(cle), l.t(contenu.first), *contenu.second, m_corps));
    }
    if (lot.etat == etatSync::locale) {
        auto *note =
            texte(l.t(u"Enregistré sur le téléphone : le numéro définitif et le coût de revient arrivent à la synchro.",
                      u"Saved on the phone: the final number and unit cost arrive after sync.",
                      u"Imehifadhiwa kwenye simu: nambari ya mwisho na gharama zitakuja baada ya kusawazisha."),
                QStringLiteral("noteLocale"),
                police(font(), Typo::Legende),
                m_corps);
        note->setAlignment(Qt::AlignCenter);
        note->setStyleSheet(QStringLiteral("color: %1;").arg(css(theme.texteSecondaire)));
        m_corpsDisposition->addWidget(note);
    }

    // The actions of the status.
    const bool prevu = lot.statut == statutLot::prevision;
    // A planned batch offers cancel and start, a running one consumption and closing. With any
    // other status both flags are false and the whole bar goes away.
    const bool enCours = lot.statut == statutLot::enCours;
    m_annuler->setText(l.t(u"Annuler le lot", u"Cancel the batch", u"Ghairi kundi"));
    m_demarrer->setText(l.t(u"Démarrer la production", u"Start production", u"Anza uzalishaji"));
    m_consommer->setText(l.t(TexteProduction::saisirConsommations));
    m_cloturer->setText(l.t(TexteProduction::cloturerLot));
    m_annuler->setVisible(prevu);
    m_demarrer->setVisible(prevu);
    m_consommer->setVisible(enCours);
    m_cloturer->setVisible(enCours);
    m_actions->setVisible(prevu || enCours);
    // Comes last because the bar's height depends on which buttons are visible and on their texts,
    // both set just above.
    placerActions();
}

// Wraps a write so that an exception from it does not reach the caller: annuler counts on this to
// reset its busy state after a refusal. The action is held by value in the coroutine frame, so its
// captures last as long as the wait.
QCoro::Task<> EcranFicheLot::executer(Action action)
{
    // The message host is taken first: the page may be gone when the write ends.
    QPointer<Navigateur> navigateur = Navigateur::de(this);
    std::exception_ptr erreur;
    try {
        QCoro::Task<> tache = action();
        co_await std::move(tache);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (erreur && navigateur)
        navigateur->montrerMessage(messageErreur(erreur, {}, "Lot"));
}

QCoro::Task<> EcranFicheLot::demarrer()
{
    // The lambda takes the writer's address and a copy of the id, not the page, so the write can
    // run on after the page is closed. The writer itself must outlive it.
    EcrituresLocales *ecritures = &m_fournisseurs.ecrituresProvider();
    Action action = [ecritures, id = m_lotId] {
        return ecritures->demarrerLot(id);
    };
    QCoro::Task<> tache = executer(std::move(action));
    co_await std::move(tache);
}

QCoro::Task<> EcranFicheLot::annuler()
{
    // A second tap while the question is open or the write runs does nothing.
    if (m_annulation)
        co_return;
    Navigateur *navigateur = Navigateur::de(this);
    const L *l = L::chercher(this);
    if (!navigateur || !l)
        co_return;
    QPointer<EcranFicheLot> moi(this);
    // Set after the checks above, so an early return cannot leave it on, and before the first
    // wait, so a second call already sees it.
    m_annulation = true;
    QCoro::Task<bool> question = DialogueConfirmation::demander(navigateur,
        l->t(u"Annuler le lot", u"Cancel the batch", u"Ghairi kundi"),
        l->t(u"Le lot sera marqué annulé. Possible seulement tant que rien n'a été consommé.",
            u"The batch will be marked cancelled. Only possible while nothing has been consumed.",
            u"Kundi litaghairiwa. Inawezekana tu kama hakuna kilichotumika."),
        l->t(TexteCommun::annuler),
        l->t(TexteCommun::confirmer),
        true);
    const bool oui = co_await std::move(question);
    // The page can be closed while the question is open; its members are then gone, the flag
    // included.
    if (!moi)
        co_return;
    if (oui) {
        m_annuler->definirOccupe(true);
        EcrituresLocales *ecritures = &m_fournisseurs.ecrituresProvider();
        Action action = [ecritures, id = m_lotId] {
            return ecritures->annulerLot(id);
        };
        QCoro::Task<> tache = executer(std::move(action));
        co_await std::move(tache);
        if (!moi)
            co_return;
        // Reached after a refused write too, since executer keeps the exception to itself; the
        // button and the flag are then free for another try.
        m_annuler->definirOccupe(false);
    }
    m_annulation = false;
}

QCoro::Task<> EcranFicheLot::consommer()
{
    const std::optional<Lot> courant = lot();
    Navigateur *navigateur = Navigateur::de(this);
    // The status is tested again at the tap, because the visible buttons only reflect the last
    // redraw.
    if (!courant || !navigateur || courant->statut != statutLot::enCours)
        co_return;
    const ordered_json details = Production::detailsDe(*courant);
    auto ouverte = navigateur->ouvrirFeuille(
        new FeuilleConsommation(m_fournisseurs, *courant, Details::liste(details, "lignes_prevues")));
    co_await std::move(ouverte);
}

QCoro::Task<> EcranFicheLot::cloturer()
{
    const std::optional<Lot> courant = lot();
    Navigateur *navigateur = Navigateur::de(this);
    if (!courant || !navigateur || courant->statut != statutLot::enCours)
        co_return;
    const ordered_json details = Production::detailsDe(*courant);
    // Falls back to 0 when the details carry no totals or no such entry, so the closing sheet gets
    // a number in any case.
    const std::int64_t services = Details::entier(Details::objet(details, "totaux"), "services_achetes").value_or(0);
    auto ouverte = navigateur->ouvrirFeuille(new FeuilleCloture(m_fournisseurs, *courant, services));
    co_await std::move(ouverte);
}
