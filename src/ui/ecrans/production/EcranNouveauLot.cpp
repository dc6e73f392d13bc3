/*
 * Plans a new production batch in a form and saves it. Finished products load into a strip of
 * tiles after construction; tapping one reads its packagings and opens the quantity row. A change
 * in the materials or costs list runs recalculer, which refreshes the planned cost in the panel
 * fixed at the bottom. creer reads the fields again, checks them, writes the batch and then puts
 * its EcranFicheLot in this screen's place. When the write fails, the form stays as typed and the
 * panel shows the error.
 */
#include "ui/ecrans/production/EcranNouveauLot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "domaine/Erreurs.h"
#include "domaine/Format.h"
#include "domaine/SaisieLot.h"
#include "domaine/Saturation.h"
#include "donnees/base/Base.h"
#include "donnees/requetes/RequetesProduction.h"
#include "donnees/session/DevisePrix.h"
#include "donnees/session/Session.h"
#include "donnees/sync/EcrituresLocales.h"
#include "l10n/L.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/ecrans/production/ChoixConditionnement.h"
#include "ui/ecrans/production/EcranFicheLot.h"
#include "ui/ecrans/production/ListeCharges.h"
#include "ui/ecrans/production/ListeMatieres.h"
#include "ui/ecrans/production/TextesProduction.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Couleurs.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/BarreTitre.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/BoutonDegrade.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/OutilsEcran.h"
#include "ui/widgets/Vignette.h"

namespace
{

constexpr int largeurTuile = 112;

QLabel *titrePanneau(QWidget *parent)
{
    auto *titre = new QLabel(parent);
    titre->setFont(police(parent->font(), Typo::Corps, QFont::Bold));
    return titre;
}

}

// One finished product of the strip; the chosen one has a thicker border in the company's first colour.
class TuileProduit final : public QWidget
{
public:
    TuileProduit(
        Fournisseurs &fournisseurs, Article article, QColor accent, std::function<void()> surTap, QWidget *parent)
        : QWidget(parent)
        , m_article(std::move(article))
        , m_accent(std::move(accent))
        , m_surTap(std::move(surTap))
    {
        setObjectName(QStringLiteral("produitLot_") + m_article.id);
        setCursor(Qt::PointingHandCursor);
        setFixedWidth(largeurTuile);
        auto *nom = new QLabel(m_article.nom, this);
        nom->setObjectName(QStringLiteral("nom"));
        nom->setWordWrap(true);
        nom->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Room for two lines whether the name needs one or two, so the tiles keep one height: with
        // a line spacing of 18 this is 38. A longer name is cut there.
        nom->setFixedHeight(nom->fontMetrics().lineSpacing() * 2 + 2);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(Espace::s, Espace::s, Espace::s, Espace::s);
        colonne->setSpacing(Espace::xs);
        colonne->addWidget(new Vignette(fournisseurs, m_article.photo, 56, this), 0, Qt::AlignHCenter);
        colonne->addWidget(nom);
    }

    [[nodiscard]] const Article &article() const
    {
        return m_article;
    }
    void definirChoisie(bool choisie)
    {
        m_choisie = choisie;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        OutilsEcran::peindreTuile(this, m_choisie, m_accent, false);
    }
    // The tap counts on release and only inside the tile, so sliding off before letting go cancels
    // it. m_surTap is tested because calling an empty std::function throws.
    void mouseReleaseEvent(QMouseEvent *evenement) override
    {
        if (evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint()) && m_surTap)
            m_surTap();
    }

private:
    const Article m_article;
    const QColor m_accent;
    const std::function<void()> m_surTap;
    bool m_choisie = false;
};

// Builds the form and the cost panel. The main currency is taken once into m_devise, which then
// serves the two lists, the total and the write, so the amounts of one form share a currency.
EcranNouveauLot::EcranNouveauLot(Fournisseurs &fournisseurs, QWidget *parent)
    : PageEcran(parent)
    , m_fournisseurs(fournisseurs)
    , m_devise(devisePrincipale(fournisseurs.sessionProvider()))
    , m_titreProduit(titrePanneau(this))
    , m_bande(new QWidget)
    , m_bandeDisposition(new QHBoxLayout(m_bande))
    , m_saisieProduit(new QWidget(this))
    , m_quantiteVisee(new ChampTexte(QStringLiteral("quantiteVisee"), QString(), m_saisieProduit))
    , m_conditionnement(new ChoixConditionnement(QStringLiteral("uniteLot"), m_saisieProduit))
    , m_titreMatieres(titrePanneau(this))
    , m_aucuneMatiere(new QLabel(this))
    , m_listeMatieres(new ListeMatieres(fournisseurs, ListeMatieres::Saisie::Prevision, m_devise, std::nullopt, this))
    , m_ajouterMatieres(new Bouton(Bouton::Style::Contour, QString(), this))
    , m_titreCharges(titrePanneau(this))
    , m_charges(new ListeCharges(m_devise, Bouton::Style::Contour, this))
    , m_panneau(new QWidget(this))
    , m_libelleCout(new QLabel(m_panneau))
    , m_cout(new QLabel(m_panneau))
    , m_erreur(new QLabel(m_panneau))
    , m_creer(new BoutonDegrade(
          couleursEntreprise(fournisseurs.sessionProvider().entreprise()), QString(), [this] { creer(); }, m_panneau))
{
    setObjectName(QStringLiteral("EcranNouveauLot"));
    m_bande->setObjectName(QStringLiteral("produitsFinis"));
    m_bandeDisposition->setContentsMargins(0, 0, 0, 0);
    m_bandeDisposition->setSpacing(Espace::s);
    // The stretch stays the last item and keeps a short row of tiles to the left; chargerProduits
    // inserts before it.
    m_bandeDisposition->addStretch(1);
    auto *defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("bandeProduits"));
    defilement->setWidget(m_bande);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Follows the tile: 56 for its picture and two text lines, plus spacing. With a line spacing
    // of 18 that is 56 + 36 + 14 = 106, plus four times Espace::s. A change to the picture size or
    // to the lines of the name has to be made here too.
    defilement->setFixedHeight(56 + 2 * QFontMetrics(font()).lineSpacing() + 4 * Espace::s + 14);
    m_saisieProduit->setObjectName(QStringLiteral("saisieProduit"));
    m_saisieProduit->hide();
    // Only a hint for on-screen keyboards; it blocks no input, so creer still has to parse and
    // check the text.
    m_quantiteVisee->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_aucuneMatiere->setObjectName(QStringLiteral("aucuneMatiere"));
    m_aucuneMatiere->setForegroundRole(QPalette::PlaceholderText);
    m_listeMatieres->setObjectName(QStringLiteral("matieresPrevues"));
    m_ajouterMatieres->setObjectName(QStringLiteral("ajouterMatieres"));
    m_ajouterMatieres->definirIcone(QStringLiteral("add"));
    m_panneau->setObjectName(QStringLiteral("panneauCout"));
    m_panneau->setAutoFillBackground(true);
    m_cout->setObjectName(QStringLiteral("coutPrevu"));
    m_cout->setFont(police(font(), Typo::Montant, QFont::Bold));
    m_cout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_erreur->setObjectName(QStringLiteral("erreurLot"));
    m_erreur->setWordWrap(true);
    m_erreur->hide();
    m_creer->setObjectName(QStringLiteral("creerPrevision"));

    auto *rangee = new QHBoxLayout(m_saisieProduit);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(Espace::m);
    rangee->addWidget(m_quantiteVisee, 1);
    rangee->addWidget(m_conditionnement, 1);

    auto *formulaire = new QWidget(this);
    formulaire->setObjectName(QStringLiteral("formulaireLot"));
    auto *colonne = new QVBoxLayout(formulaire);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(Espace::m);
    auto panneau = [formulaire, colonne](std::initializer_list<QWidget *> enfants) {
        auto *carte = new Carte(formulaire);
        for (QWidget *enfant : enfants)
            carte->ajouter(enfant);
        colonne->addWidget(carte);
        return carte;
    };
    panneau({ m_titreProduit, defilement, m_saisieProduit })->setObjectName(QStringLiteral("panneauProduit"));
    panneau({ m_titreMatieres, m_aucuneMatiere, m_listeMatieres, m_ajouterMatieres })
        ->setObjectName(QStringLiteral("panneauMatieres"));
    panneau({ m_titreCharges, m_charges })->setObjectName(QStringLiteral("panneauCharges"));
    ajouter(formulaire);

    auto *ligneCout = new QHBoxLayout;
    ligneCout->addWidget(m_libelleCout);
    ligneCout->addWidget(m_cout, 1);
    auto *bas = new QVBoxLayout(m_panneau);
    bas->setContentsMargins(Espace::l, Espace::s, Espace::l, Espace::l);
    bas->setSpacing(Espace::s);
    bas->addLayout(ligneCout);
    bas->addWidget(m_erreur);
    bas->addWidget(m_creer);

    connect(m_ajouterMatieres, &Bouton::clicked, this, [this] { ajouterMatieres(); });
    connect(m_listeMatieres, &ListeMatieres::change, this, &EcranNouveauLot::recalculer);
    connect(m_charges, &ListeCharges::change, this, &EcranNouveauLot::recalculer);
    // Gives the empty form its first state: a cost of 0, the hint shown and the empty list hidden.
    recalculer();
    // The read starts from the event loop, once construction is over. With this as context, the
    // call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { chargerProduits(); });
}

EcranNouveauLot::~EcranNouveauLot() = default;

const std::optional<Article> &EcranNouveauLot::produit() const
{
    return m_produit;
}

ChoixConditionnement *EcranNouveauLot::conditionnement() const
{
    return m_conditionnement;
}

QStringList EcranNouveauLot::matieres() const
{
    return m_listeMatieres->articles();
}

ListeCharges *EcranNouveauLot::charges() const
{
    return m_charges;
}

std::int64_t EcranNouveauLot::coutPrevu() const
{
    return m_coutPrevu;
}

std::optional<QString> EcranNouveauLot::erreur() const
{
    return m_texteErreur;
}

bool EcranNouveauLot::occupe() const
{
    return m_occupe;
}

void EcranNouveauLot::resizeEvent(QResizeEvent *evenement)
{
    PageEcran::resizeEvent(evenement);
    placerPanneau();
}

// Keeps the panel at the bottom edge without letting it climb over the title bar. QRect::bottom is
// the last row inside, hence the + 1. With a title bar ending at row 55 and a panel of 180, the
// top is max(56, 420) = 420 on a page 600 high, and max(56, 20) = 56 on one 200 high.
void EcranNouveauLot::placerPanneau()
{
    const int hauteur = m_panneau->sizeHint().height();
    reserverBas(hauteur + Espace::l);
    const int haut = barre() ? barre()->geometry().bottom() + 1 : 0;
    m_panneau->setGeometry(0, std::max(haut, height() - hauteur), width(), hauteur);
    m_panneau->raise();
}

void EcranNouveauLot::retranslate(const L &l)
{
    definirTitre(l.t(TexteProduction::nouveauLot));
    m_titreProduit->setText(l.t(u"Produit fini", u"Finished product", u"Bidhaa iliyokamilika"));
    m_quantiteVisee->definirLibelle(l.t(TexteProduction::quantiteVisee));
    m_conditionnement->definirLibelle(l.t(TexteProduction::conditionnement));
    m_titreMatieres->setText(l.t(TexteProduction::matieresPrevues));
    m_aucuneMatiere->setText(l.t(u"Aucune matière prévue.", u"No planned material.", u"Hakuna malighafi iliyopangwa."));
    m_ajouterMatieres->setText(l.t(TexteProduction::ajouterDesMatieres));
    m_titreCharges->setText(l.t(TexteProduction::chargesPrevues));
    m_charges->retranslate(l);
    m_listeMatieres->retranslate(l);
    m_libelleCout->setText(l.t(TexteProduction::coutPrevu));
    m_creer->setText(l.t(u"Créer la prévision", u"Create the plan", u"Unda mpango"));
    // New texts can change the panel's height, so it is placed again after they are set.
    placerPanneau();
}

// Runs once, from the constructor's timer. A failed read is logged and leaves the strip empty, and
// creer then stops for want of a product.
QCoro::Task<> EcranNouveauLot::chargerProduits()
{
    QPointer<EcranNouveauLot> moi(this);
    std::vector<Article> produits;
    try {
        auto lecture = RequetesProduction(m_fournisseurs.baseProvider()).produitsFinis();
        produits = co_await std::move(lecture);
    } catch (const std::exception &e) {
        qWarning("Produits finis : %s", e.what());
        co_return;
    }
    if (!moi)
        co_return;
    const QStringList couleurs = couleursOuDefaut(couleursEntreprise(m_fournisseurs.sessionProvider().entreprise()));
    const QColor accent = couleurHex(couleurs.first());
    for (const Article &article : produits) {
        // The lambda copies the article: the local list it comes from ends with this coroutine,
        // while the tile can be tapped much later.
        auto *tuile = new TuileProduit(
            m_fournisseurs, article, accent, [this, article] { choisirProduit(article); }, m_bande);
        m_tuiles.push_back(tuile);
        // Before the stretch: with two tiles and the stretch, count is 3 and the new tile goes in
        // at index 2.
        m_bandeDisposition->insertWidget(m_bandeDisposition->count() - 1, tuile);
    }
}

// Nothing on the form changes until the packagings have arrived; the product, its packagings and
// the marked tile then switch together. If the read fails, the earlier choice stays whole. The
// article is taken by value to survive the wait.
QCoro::Task<> EcranNouveauLot::choisirProduit(Article article)
{
    QPointer<EcranNouveauLot> moi(this);
    std::vector<Conditionnement> conditionnements;
    try {
        auto lecture = RequetesProduction(m_fournisseurs.baseProvider()).conditionnements(article.id);
        conditionnements = co_await std::move(lecture);
    } catch (const std::exception &e) {
        qWarning("Conditionnements du produit : %s", e.what());
        co_return;
    }
    if (!moi)
        co_return;
    // The base unit by default, else the first packaging; the typed quantity, materials and costs stay.
    std::optional<QString> choisi;
    const auto base = std::find_if(
        conditionnements.begin(), conditionnements.end(), [](const Conditionnement &c) { return c.estUniteBase; });
    if (base != conditionnements.end())
        choisi = base->id;
    else if (!conditionnements.empty())
        choisi = conditionnements.front().id;
    m_produit = article;
    // The list is moved away only now; choisi holds its own copy of the id, so it no longer
    // depends on the list.
    m_conditionnement->definirConditionnements(std::move(conditionnements), choisi);
    m_saisieProduit->show();
    for (TuileProduit *tuile : m_tuiles)
        tuile->definirChoisie(tuile->article().id == article.id);
}

QCoro::Task<> EcranNouveauLot::ajouterMatieres()
{
    return m_listeMatieres->choisir();
}

// Adds up materials and costs from the fields as they stand: 3000 and 1500 of materials with a
// cost of 500 give 5000. sommeSaturee replaces a plain +, whose overflow on a signed integer is
// undefined. The result serves the display and coutPrevu(); creer does not send it.
void EcranNouveauLot::recalculer()
{
    std::int64_t cout = 0;
    for (const ListeMatieres::Matiere &matiere : m_listeMatieres->matieres())
        cout =
            sommeSaturee(cout, Production::montantMatiere(matiere.quantite->texte(), matiere.prix->texte(), m_devise));
    for (const Production::ChargeSaisie &charge : m_charges->charges())
        cout = sommeSaturee(cout, charge.montant);
    m_coutPrevu = cout;
    m_cout->setText(Production::montant(cout, m_devise));
    m_aucuneMatiere->setVisible(m_listeMatieres->matieres().empty());
    m_listeMatieres->setVisible(!m_listeMatieres->matieres().empty());
}

void EcranNouveauLot::definirErreur(std::optional<QString> erreur)
{
    m_texteErreur = std::move(erreur);
    OutilsEcran::montrerErreur(m_erreur, m_texteErreur);
    // The error line changes the panel's height, so the panel is placed again.
    placerPanneau();
}

QCoro::Task<> EcranNouveauLot::creer()
{
    // m_occupe is handed to the guard, which refuses a second tap while a creation runs; otherwise
    // one form could write two batches.
    ActionOccupee action(this, m_occupe);
    if (action.refusee())
        co_return;
    const L *l = L::chercher(this);
    if (!l)
        co_return;
    const std::optional<QString> agence = m_fournisseurs.agenceCouranteProvider().valeurOu(std::nullopt);
    const std::optional<Decimal> visee = Production::lireQuantite(m_quantiteVisee->texte());
    // One message covers the four cases, a missing current agency included. The quantity must
    // parse and be above zero: 0 is readable but its sign is 0, so it is refused.
    if (!m_produit || !agence || !visee || visee->signe() <= 0) {
        definirErreur(l->t(u"Choisissez le produit fini et la quantité visée.",
            u"Choose the finished product and the target quantity.",
            u"Chagua bidhaa iliyokamilika na kiasi kinacholengwa."));
        co_return;
    }
    QPointer<EcranNouveauLot> moi(this);
    m_creer->definirOccupe(true);

    // The form is read in full before the wait, so edits made while the write runs cannot mix into
    // it.
    QList<LigneLot> lignes;
    for (const ListeMatieres::Matiere &matiere : m_listeMatieres->matieres()) {
        const std::optional<Decimal> quantite = Production::lireQuantite(matiere.quantite->texte());
        // A material without a positive quantity is left out of the plan and does not stop the
        // creation.
        if (!quantite || quantite->signe() <= 0)
            continue;
        // A price that cannot be read leaves this empty and the line goes out with 0, so it does
        // not block the plan.
        std::optional<std::int64_t> prix;
        try {
            prix = Format::lireMontant(matiere.prix->texte(), m_devise);
        } catch (const std::exception &) {
        }
        lignes.append(
            LigneLot{ matiere.article.id, matiere.conditionnement.id, *quantite, prix.value_or(0), m_devise });
    }
    QList<ChargeLot> charges;
    for (const Production::ChargeSaisie &charge : m_charges->charges())
        charges.append(ChargeLot{ charge.libelle, charge.montant, m_devise });

    // Taken before the wait because retirer may destroy this screen; the new sheet can then be
    // built without reading m_fournisseurs.
    Fournisseurs &fournisseurs = m_fournisseurs;
    std::exception_ptr erreur;
    QString id;
    try {
        QCoro::Task<QString> ecriture = fournisseurs.ecrituresProvider().creerLot(
            *agence, std::move(charges), m_conditionnement->choisi(), std::move(lignes), m_produit->id, *visee);
        id = co_await std::move(ecriture);
    } catch (...) {
        erreur = std::current_exception();
    }
    if (!moi)
        co_return;
    if (!erreur) {
        // The batch sheet takes this screen's place: going back from it leads to the production list.
        if (Navigateur *navigateur = Navigateur::de(this)) {
            // The navigator was looked up first, while this screen was still in place to find it
            // from. After this line only locals are used: navigateur, fournisseurs and id.
            navigateur->retirer(this);
            navigateur->pousser(new EcranFicheLot(fournisseurs, id));
        }
        co_return;
    }
    // Only a failure gets here: the guard and the button are released so that the user can correct
    // the form and try again.
    action.liberer();
    m_creer->definirOccupe(false);
    definirErreur(messageErreur(erreur, {}, "Nouveau lot"));
}
