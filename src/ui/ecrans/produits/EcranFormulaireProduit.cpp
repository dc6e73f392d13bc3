/*
 * Creates a product or edits an existing one; whether m_article holds a value decides which, and
 * with it the fields shown and the keys sent. The constructor builds the fields and fills them,
 * and prendrePhoto() turns a picked image into JPEG bytes kept in memory. enregistrer() checks the
 * fields, sends them with the photo, starts a synchronisation and closes the page with true. It is
 * a coroutine, so the form may vanish at each wait. Messages are stored as functions of the
 * language rather than as text, so that retranslate() can rebuild them.
 */
#include "ui/ecrans/produits/EcranFormulaireProduit.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "domaine/Format.h"
#include "donnees/api/ClientApi.h"
#include "donnees/api/ErreurApi.h"
#include "donnees/session/DevisePrix.h"
#include "donnees/session/Session.h"
#include "l10n/TextesCommuns.h"
#include "ui/MessageErreur.h"
#include "ui/Navigateur.h"
#include "ui/etat/ControleurApp.h"
#include "ui/etat/Fournisseurs.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/ActionOccupee.h"
#include "ui/widgets/Bouton.h"
#include "ui/widgets/ChampTexte.h"
#include "ui/widgets/LibelleChamp.h"

namespace
{

using Json = nlohmann::ordered_json;

// The words sent as the product's nature, also kept as item data in the list, where the texts are
// translated. Their order is the list's order, and the first is preselected for a new product.
const QString natures[] = {
    QStringLiteral("marchandise"), QStringLiteral("produit_fini"), QStringLiteral("matiere"), QStringLiteral("service")
};

constexpr Texte texteToutesImages{ u"Toutes les images", u"All images", u"Picha zote" };

// Shown under the field concerned and again in the form's message above the buttons.
constexpr Texte textePrixIllisible{
    u"Prix illisible : saisissez un nombre.", u"Unreadable price: enter a number.", u"Bei haisomeki: weka nambari."
};

// UTF-8, the encoding the JSON library expects in its strings.
std::string s(const QString &texte)
{
    return texte.toStdString();
}

// A field taking a decimal number.
void nombre(ChampTexte *champ)
{
    // Only a hint for on-screen keyboards: other characters can still be typed or pasted, so
    // enregistrer() has to cope with any text.
    champ->editeur()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

// The picker's filters: one with every format a photo may be in first, then one per format. File systems that tell
// cases apart would hide "IMG_0001.JPG" from "*.jpg".
QStringList filtresPhoto(const L *l)
{
    const QMimeDatabase types;
    QStringList motifs;
    QStringList filtres;
    for (const char *nom : { "image/jpeg", "image/png", "image/webp", "image/gif", "image/bmp" }) {
        const QMimeType type = types.mimeTypeForName(QLatin1String(nom));
        for (const QString &motif : type.globPatterns())
            motifs << motif << motif.toUpper();
        filtres << type.filterString();
    }
    // A pattern whose upper-case form is identical, or that two types share, would otherwise be
    // listed twice.
    motifs.removeDuplicates();
    // Put first because the dialog starts on its first filter. Without a language the filter has
    // no name, only its patterns.
    filtres.prepend((l ? l->t(texteToutesImages) : QString()) + u" (" + motifs.join(u' ') + u')');
    return filtres;
}

// The name of a picked file, whatever the separator of its path.
QString nomFichier(const QString &chemin)
{
    // A separator that is absent gives -1. For "C:\images/pain.jpg" the slash is the later of the
    // two and "pain.jpg" remains; for a bare "pain.jpg" the cut is -1 and the whole name is kept.
    const qsizetype coupe = std::max(chemin.lastIndexOf(u'/'), chemin.lastIndexOf(u'\\'));
    return chemin.mid(coupe + 1);
}

// One read-only line of an existing packaging: "carton = 12 pièce" and its price.
QWidget *ligneExistante(const Conditionnement &c, const QString &uniteBase, QWidget *parent)
{
    auto *ligne = new QWidget(parent);
    ligne->setObjectName(QStringLiteral("conditionnement_") + c.id);
    auto *icone = new QLabel(ligne);
    icone->setPixmap(Icones::pixmap(u"layers", 20, themeCourant().texteSecondaire));
    auto *texte = new QLabel(c.nom + QStringLiteral(" = ") + Format::quantite(c.facteur) + u' ' + uniteBase, ligne);
    texte->setObjectName(QStringLiteral("texte"));
    texte->setWordWrap(true);
    QString prix = QStringLiteral("—");
    if (c.prixVente) {
        // A packaging price stored without a currency is shown in CDF.
        const QString devise = c.devisePrix.value_or(QStringLiteral("CDF"));
        // These lines are built in the form's constructor, so an uncaught exception would keep the
        // whole form from opening because of one price. The stored integer and its code are shown
        // instead.
        try {
            prix = Format::montant(*c.prixVente, devise);
        } catch (const std::exception &e) {
            qWarning("Prix du conditionnement %s : %s", qUtf8Printable(c.id), e.what());
            prix = QString::number(*c.prixVente) + u' ' + devise;
        }
    }
    auto *montant = new QLabel(prix, ligne);
    montant->setObjectName(QStringLiteral("prix"));
    montant->setFont(police(montant->font(), Typo::Corps, QFont::DemiBold));
    auto *disposition = new QHBoxLayout(ligne);
    disposition->setContentsMargins(0, Espace::xs, 0, Espace::xs);
    disposition->setSpacing(Espace::s);
    disposition->addWidget(icone);
    disposition->addWidget(texte, 1);
    disposition->addWidget(montant);
    return ligne;
}

}

// Some widgets are created without a parent and get their owner further down: m_formulaire from
// the scroll area, the photo label and button from their frame. The grid of units gets its owner
// when it is added to the column. A null article makes this a creation form.
EcranFormulaireProduit::EcranFormulaireProduit(
    Fournisseurs &fournisseurs, std::vector<Category> categories, std::optional<ArticleCaisse> article, QWidget *parent)
    : PageEcran(parent, Barre::Avec, Corps::Fixe)
    , m_fournisseurs(fournisseurs)
    , m_categories(std::move(categories))
    , m_article(std::move(article))
    , m_defilement(new QScrollArea(this))
    , m_formulaire(new QWidget)
    , m_colonne(new QVBoxLayout(m_formulaire))
    , m_nom(new ChampTexte(QStringLiteral("champ_nom"), QString(), m_formulaire))
    , m_reference(new ChampTexte(QStringLiteral("champ_reference"), QStringLiteral("qr_code_scanner"), m_formulaire))
    , m_blocCategorie(new QWidget(m_formulaire))
    , m_libelleCategorie(new LibelleChamp(m_blocCategorie))
    , m_categorie(new QComboBox(m_blocCategorie))
    , m_blocNature(new QWidget(m_formulaire))
    , m_libelleNature(new LibelleChamp(m_blocNature))
    , m_nature(new QComboBox(m_blocNature))
    , m_unite(new ChampTexte(QStringLiteral("champ_unite"), QString(), m_formulaire))
    , m_seuil(new ChampTexte(QStringLiteral("champ_seuil"), QString(), m_formulaire))
    , m_prix(new ChampTexte(QStringLiteral("champ_prix"), QString(), m_formulaire))
    , m_titreUnites(new QLabel(m_formulaire))
    , m_aideUnites(new QLabel(m_formulaire))
    , m_grilleUnites(new QGridLayout)
    , m_ajouterUnite(new Bouton(Bouton::Style::Texte, QString(), m_formulaire))
    , m_titrePhoto(new LibelleChamp(m_formulaire))
    , m_fichierPhoto(new QLabel)
    , m_choisirPhoto(new Bouton(Bouton::Style::Contour, QString()))
    , m_erreur(new QLabel(this))
    , m_annuler(new Bouton(Bouton::Style::Contour, QString(), this))
    , m_enregistrer(new Bouton(Bouton::Style::Plein, QString(), this))
{
    setObjectName(QStringLiteral("EcranFormulaireProduit"));
    m_defilement->setObjectName(QStringLiteral("formulaireProduit"));
    m_categorie->setObjectName(QStringLiteral("champ_categorie"));
    m_nature->setObjectName(QStringLiteral("champ_nature"));
    m_titreUnites->setObjectName(QStringLiteral("titreUnites"));
    m_ajouterUnite->setObjectName(QStringLiteral("ajouterUnite"));
    m_ajouterUnite->definirIcone(QStringLiteral("add"));
    m_fichierPhoto->setObjectName(QStringLiteral("fichierPhoto"));
    m_choisirPhoto->setObjectName(QStringLiteral("choisirPhoto"));
    m_choisirPhoto->definirIcone(QStringLiteral("photo_library"));
    m_erreur->setObjectName(QStringLiteral("erreurFormulaire"));
    m_annuler->setObjectName(QStringLiteral("annuler"));
    m_enregistrer->setObjectName(QStringLiteral("enregistrerProduit"));

    const bool creation = !m_article;
    m_nom->definirObligatoire(true);
    m_unite->definirObligatoire(true);
    nombre(m_seuil);
    nombre(m_prix);
    m_titreUnites->setFont(police(m_titreUnites->font(), Typo::Libelle, QFont::Bold));
    m_titreUnites->setWordWrap(true);
    m_aideUnites->setFont(police(m_aideUnites->font(), Typo::Legende));
    m_aideUnites->setForegroundRole(QPalette::PlaceholderText);
    m_aideUnites->setWordWrap(true);
    // The label's text must not set the form's width: a long file name would push the form wider
    // than the view, which has no horizontal scroll bar.
    m_fichierPhoto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_erreur->setWordWrap(true);
    m_erreur->setFont(police(m_erreur->font(), Typo::Corps, QFont::DemiBold));
    m_erreur->setStyleSheet(QStringLiteral("color: %1;").arg(css(themeCourant().erreur)));
    // Hidden means "no error": erreur() relies on this state.
    m_erreur->hide();

    // Opening values: the article's, the base price in major units of the price currency.
    if (m_article) {
        const Article &a = m_article->article;
        m_nom->definirTexte(a.nom);
        m_reference->definirTexte(a.reference.value_or(QString()));
        m_unite->definirTexte(a.uniteBase);
        m_seuil->definirTexte(a.seuilAlerte.value_or(QString()));
        // Set before the list is filled, since the loop below uses it to select the article's
        // category.
        m_categorieChoisie = a.categorieId;
        if (const auto prix = m_article->conditionnementBase.prixVente) {
            const QString devise = devisePrix(&*m_article, fournisseurs.sessionProvider());
            // If the currency cannot be handled, the price field stays empty. Saving then leaves
            // the stored price alone, because an empty price is not sent.
            try {
                m_prix->definirTexte(Format::majeur(*prix, devise));
            } catch (const std::exception &e) {
                qWarning("Prix de %s : %s", qUtf8Printable(a.id), e.what());
            }
        }
    }

    // The "no category" entry, with null data. It must stay at index 0, where retranslate() writes
    // its text.
    m_categorie->addItem(QString(), QVariant());
    for (const Category &c : m_categories) {
        m_categorie->addItem(c.nom, c.id);
        if (m_categorieChoisie && c.id == *m_categorieChoisie)
            m_categorie->setCurrentIndex(m_categorie->count() - 1);
    }
    // Entries start without text; retranslate() derives it from the data.
    for (const QString &nature : natures)
        m_nature->addItem(QString(), nature);
    // Each label was created inside its block, so its parent is the widget that receives the
    // column. Making the list the label's buddy links the two for the keyboard and for screen
    // readers.
    for (auto [libelle, choix] :
        { std::pair{ m_libelleCategorie, m_categorie }, std::pair{ m_libelleNature, m_nature } }) {
        choix->setMinimumHeight(Hauteur::champ - Espace::s);
        libelle->setBuddy(choix);
        auto *colonne = new QVBoxLayout(libelle->parentWidget());
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(Espace::xs + 2);
        colonne->addWidget(libelle);
        colonne->addWidget(choix);
    }
    // Only a choice of the user changes the category: an edited article whose category is missing from the list
    // keeps its own.
    connect(m_categorie, &QComboBox::activated, this, [this](int index) {
        // The null data of the first entry becomes "no value", which enregistrer() sends as an
        // empty string.
        const QVariant id = m_categorie->itemData(index);
        m_categorieChoisie = id.isNull() ? std::nullopt : std::optional<QString>(id.toString());
    });

    auto *seuilPrix = new QHBoxLayout;
    seuilPrix->setContentsMargins(0, 0, 0, 0);
    seuilPrix->setSpacing(Espace::m);
    seuilPrix->addWidget(m_seuil, 1);
    seuilPrix->addWidget(m_prix, 1);

    m_grilleUnites->setContentsMargins(0, 0, 0, 0);
    m_grilleUnites->setHorizontalSpacing(Espace::s);
    m_grilleUnites->setVerticalSpacing(Espace::s);
    // Name, factor and price share the width 3 to 2 to 3: about 300, 200 and 300 of 800, spacing
    // aside. ajouterUnite() fills the columns in this order.
    m_grilleUnites->setColumnStretch(0, 3);
    m_grilleUnites->setColumnStretch(1, 2);
    m_grilleUnites->setColumnStretch(2, 3);

    auto *cadrePhoto = new QFrame(m_formulaire);
    cadrePhoto->setObjectName(QStringLiteral("cadrePhoto"));
    cadrePhoto->setStyleSheet(QStringLiteral("QFrame#cadrePhoto { border: 1px solid %1; border-radius: %2px; }")
                                  .arg(css(themeCourant().bordure))
                                  .arg(Rayon::champ));
    auto *colonnePhoto = new QVBoxLayout(cadrePhoto);
    colonnePhoto->setContentsMargins(Espace::m, Espace::m, Espace::m, Espace::m);
    colonnePhoto->setSpacing(Espace::s);
    m_fichierPhoto->setParent(cadrePhoto);
    m_choisirPhoto->setParent(cadrePhoto);
    colonnePhoto->addWidget(m_fichierPhoto);
    colonnePhoto->addWidget(m_choisirPhoto, 0, Qt::AlignLeft);
    m_fichierPhoto->hide();

    m_colonne->setContentsMargins(Espace::l, Espace::l, Espace::l, Espace::l);
    m_colonne->setSpacing(Espace::m);
    m_colonne->addWidget(m_nom);
    m_colonne->addWidget(m_reference);
    m_colonne->addWidget(m_blocCategorie);
    m_colonne->addWidget(m_blocNature);
    m_colonne->addWidget(m_unite);
    m_colonne->addLayout(seuilPrix);
    m_colonne->addSpacing(Espace::s);
    m_colonne->addWidget(m_titreUnites);
    m_colonne->addWidget(m_aideUnites);
    // Existing packagings are listed for reading only. The rows added by the user come below them,
    // in the grid.
    if (m_article) {
        for (const Conditionnement &c : m_article->autresConditionnements)
            m_colonne->addWidget(ligneExistante(c, m_article->article.uniteBase, m_formulaire));
    }
    m_colonne->addLayout(m_grilleUnites);
    m_colonne->addWidget(m_ajouterUnite, 0, Qt::AlignLeft);
    m_colonne->addWidget(m_titrePhoto);
    m_colonne->addWidget(cadrePhoto);
    m_colonne->addStretch(1);
    // Nature and base unit are set once, at creation.
    m_blocNature->setVisible(creation);
    // Hidden, not removed: when editing, both widgets still exist, but enregistrer() does not send
    // their values.
    m_unite->setVisible(creation);

    // Makes the form follow the width of the view, which is needed with the horizontal bar
    // switched off.
    m_defilement->setWidgetResizable(true);
    m_defilement->setFrameShape(QFrame::NoFrame);
    m_defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_defilement->setWidget(m_formulaire);

    // Placed outside the scroll area, so the buttons stay in view however far the form is
    // scrolled.
    auto *barreBas = new QFrame(this);
    barreBas->setObjectName(QStringLiteral("barreEnregistrer"));
    // The form's message stands over its buttons, always in view: at the form's end it lay under the bar.
    auto *colonneBas = new QVBoxLayout(barreBas);
    colonneBas->setContentsMargins(Espace::l, Espace::s, Espace::l, Espace::l);
    colonneBas->setSpacing(Espace::s);
    colonneBas->addWidget(m_erreur);
    auto *ligneBas = new QHBoxLayout;
    ligneBas->setSpacing(Espace::m);
    ligneBas->addWidget(m_annuler, 1);
    ligneBas->addWidget(m_enregistrer, 1);
    colonneBas->addLayout(ligneBas);

    colonne()->setContentsMargins(0, 0, 0, 0);
    colonne()->setSpacing(0);
    ajouter(m_defilement, 1);
    ajouter(barreBas);
    // The bar is the last item of the column. Without stretch it keeps its own height, and the
    // scroll area takes the rest.
    colonne()->setStretch(colonne()->count() - 1, 0);

    connect(m_ajouterUnite, &Bouton::clicked, this, &EcranFormulaireProduit::ajouterUnite);
    connect(m_choisirPhoto, &Bouton::clicked, this, &EcranFormulaireProduit::choisirPhoto);
    connect(m_annuler, &Bouton::clicked, this, [this] {
        // The false tells the page waiting for the form that nothing was saved; the product sheet
        // then stays open.
        if (Navigateur *navigateur = Navigateur::de(this))
            navigateur->retirer(this, false);
    });
    connect(m_enregistrer, &Bouton::clicked, this, [this] { enregistrer(); });
    // Rights may arrive or change while the form is open, and the price fields have to follow; the
    // call below sets their first state.
    connect(&fournisseurs.droitsProvider(), &SignalChangement::change, this, &EcranFormulaireProduit::actualiserPrix);
    actualiserPrix();
}

EcranFormulaireProduit::~EcranFormulaireProduit() = default;

bool EcranFormulaireProduit::enregistrement() const
{
    return m_occupe;
}

std::optional<QString> EcranFormulaireProduit::erreur() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the form is not on screen, and an existing message would be missed.
    if (m_erreur->isHidden())
        return std::nullopt;
    return m_erreur->text();
}

const QByteArray &EcranFormulaireProduit::photo() const
{
    // The JPEG bytes to be uploaded; empty until a picked image has been accepted.
    return m_photo;
}

int EcranFormulaireProduit::nombreUnites() const
{
    // Counts the rows on screen, including those left blank, which a save skips.
    return int(m_unites.size());
}

bool EcranFormulaireProduit::prixPermis() const
{
    // A new product may be priced without any particular right; changing the price of an existing
    // one needs "modifier_prix". Rights not known yet count as absent.
    return !m_article || m_fournisseurs.droitsProvider().valeurOu({}).contains(QStringLiteral("modifier_prix"));
}

void EcranFormulaireProduit::actualiserPrix()
{
    const bool permis = prixPermis();
    // A disabled field keeps its text. enregistrer() therefore asks prixPermis() again before it
    // reads a price.
    m_prix->setEnabled(permis);
    for (const LigneUnite &ligne : m_unites)
        ligne.prix->setEnabled(permis);
}

void EcranFormulaireProduit::ajouterUnite()
{
    // The number of rows so far is both the new grid row and the suffix of the object names: the
    // first row holds "unite_nom_0". Rows are only ever appended, so a number is not used twice.
    const int rang = int(m_unites.size());
    const QString numero = QString::number(rang);
    LigneUnite ligne{ new ChampTexte(QStringLiteral("unite_nom_") + numero, QString(), m_formulaire),
        new ChampTexte(QStringLiteral("unite_facteur_") + numero, QString(), m_formulaire),
        new ChampTexte(QStringLiteral("unite_prix_") + numero, QString(), m_formulaire) };
    nombre(ligne.facteur);
    nombre(ligne.prix);
    int colonne = 0;
    for (ChampTexte *champ : { ligne.nom, ligne.facteur, ligne.prix }) {
        // The rows have no labels of their own; the examples set in retranslate() say what goes
        // into each field.
        champ->libelle()->hide();
        m_grilleUnites->addWidget(champ, rang, colonne++);
    }
    ligne.prix->setEnabled(prixPermis());
    // Added before the refresh, because retranslate() gives the example texts only to rows already
    // in m_unites.
    m_unites.append(ligne);
    rafraichir();
    ligne.nom->editeur()->setFocus(Qt::OtherFocusReason);
}

void EcranFormulaireProduit::choisirPhoto()
{
    // May be null, for instance while the form is not in a window with a language; the dialog then
    // has an empty title.
    const L *l = L::chercher(this);
    auto *dialogue = new QFileDialog(this,
        l ? l->t(TexteCommun::choisirDansGalerie) : QString(),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialogue->setObjectName(QStringLiteral("choixPhoto"));
    // open() returns at once, so the dialog cannot be a local object and deletes itself when
    // closed.
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->setFileMode(QFileDialog::ExistingFile);
    dialogue->setAcceptMode(QFileDialog::AcceptOpen);
    dialogue->setNameFilters(filtresPhoto(l));
    connect(dialogue, &QFileDialog::fileSelected, this, [this](const QString &chemin) { prendrePhoto(chemin); });
    // Window-modal and answered through its signal: no nested event loop.
    dialogue->open();
}

// Reads, shrinks and re-encodes the image, and changes m_photo only once all of that has
// succeeded: after a refused file the photo picked earlier is still the one to be sent.
bool EcranFormulaireProduit::prendrePhoto(const QString &chemin)
{
    QImageReader lecteur(chemin);
    // Applies the orientation stored in the file; without it, photos taken with the phone upright
    // could lie on their side.
    lecteur.setAutoTransform(true);
    // Known without decoding, but invalid for formats that do not state it. A photo of 4000 by
    // 3000 over the limit becomes cotePhotoMax wide and three quarters of that high; smaller ones
    // are never enlarged. The limit is a square, so it does not matter that this size is measured
    // before any rotation.
    const QSize taille = lecteur.size();
    // Decoded straight at the size sent, so a large photo is never held whole.
    if (taille.isValid() && (taille.width() > cotePhotoMax || taille.height() > cotePhotoMax))
        lecteur.setScaledSize(taille.scaled(cotePhotoMax, cotePhotoMax, Qt::KeepAspectRatio));
    QImage image = lecteur.read();
    // Catches images whose size was not known beforehand, or that were decoded larger than asked.
    if (!image.isNull() && (image.width() > cotePhotoMax || image.height() > cotePhotoMax))
        image = image.scaled(cotePhotoMax, cotePhotoMax, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray octets;
    if (!image.isNull()) {
        if (image.hasAlphaChannel()) {
            // JPEG has no transparency: what was see-through becomes white, not black.
            QImage opaque(image.size(), QImage::Format_RGB32);
            opaque.fill(Qt::white);
            QPainter p(&opaque);
            p.drawImage(0, 0, image);
            p.end();
            image = opaque;
        }
        // A failed encoding may leave some bytes behind. Clearing them lets the one test below
        // cover both an unreadable file and a failed encoding.
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        if (!image.save(&tampon, "JPEG", qualitePhoto))
            octets.clear();
    }
    if (octets.isEmpty()) {
        qWarning("Photo refusée (%s) : %s", qUtf8Printable(chemin), qUtf8Printable(lecteur.errorString()));
        definirErreur([](const L &l) {
            return l.t(u"Ce fichier n'est pas une image lisible : choisissez une photo.",
                u"This file is not a readable image: choose a photo.",
                u"Faili hii si picha inayosomeka: chagua picha.");
        });
        return false;
    }
    m_photo = std::move(octets);
    m_nomPhoto = nomFichier(chemin);
    // A null message removes one left by an earlier refused file.
    definirErreur(nullptr);
    afficherNomPhoto();
    return true;
}

void EcranFormulaireProduit::afficherNomPhoto()
{
    m_fichierPhoto->setVisible(!m_nomPhoto.isEmpty());
    // The label's own width, or the scroll area's less 80 while the label has none, and never
    // under 40: a scroll area 300 wide leaves 220 for the name.
    const int largeur = qMax(40, m_fichierPhoto->width() > 0 ? m_fichierPhoto->width() : m_defilement->width() - 80);
    m_fichierPhoto->setText(m_fichierPhoto->fontMetrics().elidedText(m_nomPhoto, Qt::ElideRight, largeur));
    // Gives the full name, which the label may show shortened.
    m_fichierPhoto->setToolTip(m_nomPhoto);
}

void EcranFormulaireProduit::resizeEvent(QResizeEvent *evenement)
{
    PageEcran::resizeEvent(evenement);
    // The name was shortened for the former width; it is cut again from the full m_nomPhoto, so it
    // grows back when the window does.
    afficherNomPhoto();
}

// Takes a function from language to text; nullptr clears the message.
void EcranFormulaireProduit::definirErreur(Message message)
{
    m_message = std::move(message);
    afficherErreur();
}

void EcranFormulaireProduit::afficherErreur()
{
    const L *l = L::chercher(this);
    // Without a language no text can be made and the label stays hidden. m_message is kept, so the
    // next retranslate() shows it.
    const QString texte = m_message && l ? m_message(*l) : QString();
    m_erreur->setText(texte);
    m_erreur->setVisible(!texte.isEmpty());
}

// Rethrows the stored exception to tell its type. Only a server error can name fields; its
// messages are shown at the fields it concerns, in addition to the form's general message.
void EcranFormulaireProduit::montrerErreursChamps(const std::exception_ptr &erreur)
{
    try {
        std::rethrow_exception(erreur);
    } catch (const ErreurServeur &e) {
        // The price has two names because it is sent in two ways: as "prix_vente" for a new
        // product, and as "prix[0][prix_vente]" for an edited one, which the server's errors write
        // with dots.
        const std::pair<const char *, ChampTexte *> champs[] = { { "nom", m_nom },
            { "reference", m_reference },
            { "unite_base", m_unite },
            { "seuil_alerte", m_seuil },
            { "prix_vente", m_prix },
            { "prix.0.prix_vente", m_prix } };
        for (const auto &[nom, champ] : champs) {
            if (const std::optional<QString> message = e.champ(QString::fromLatin1(nom)))
                champ->definirErreur(message);
        }
    } catch (...) {
        // Other failures have no field.
    }
}

// Runs in a fixed order: take the busy flag, check and read every field, build the request, write
// the photo to a temporary folder, send, synchronise, close. Nothing is sent before all checks
// have passed. After each wait the form is tested for existence before any member is used.
QCoro::Task<> EcranFormulaireProduit::enregistrer()
{
    // Held before the first wait, so a second press meanwhile does nothing.
    ActionOccupee action(this, m_occupe, [this] {
        m_enregistrer->definirOccupe(m_occupe);
        m_enregistrer->setEnabled(!m_occupe);
    });
    if (action.refusee())
        co_return;
    const bool creation = !m_article;
    // Asked once, so that reading the prices and sending them follow the same answer.
    const bool prixPermis = this->prixPermis();
    // The article's price currency, or the main one for a new product. It also applies to the
    // prices of the units added here.
    const QString devise = devisePrix(m_article ? &*m_article : nullptr, m_fournisseurs.sessionProvider());
    // Messages of an earlier attempt go first, or a corrected field would still look wrong.
    for (ChampTexte *champ : { m_nom, m_reference, m_unite, m_seuil, m_prix })
        champ->definirErreur(std::nullopt);
    for (const LigneUnite &ligne : m_unites)
        ligne.prix->definirErreur(std::nullopt);

    const QString nom = m_nom->texte().trimmed();
    const QString unite = m_unite->texte().trimmed();
    // The base unit is required only at creation, the one case in which its field is shown.
    if (nom.isEmpty() || (creation && unite.isEmpty())) {
        definirErreur([](const L &l) { return l.t(TexteCommun::champsVides); });
        co_return;
    }

    // Every price in the one currency; a price that cannot be read stops the save, so that no product or unit is
    // created without the price the user typed.
    const auto lirePrix = [&devise](ChampTexte *champ, std::optional<qint64> &prix) {
        const QString texte = champ->texte().trimmed();
        // An empty field means "no price" and is not an error: prix stays without a value and
        // nothing is sent for it.
        if (texte.isEmpty())
            return true;
        prix = Format::lireMontant(texte, devise);
        return prix.has_value();
    };
    std::optional<qint64> prixBase;
    struct Unite {
        QString nom, facteur;
        std::optional<qint64> prix;
    };
    std::vector<Unite> unites;
    // A flag rather than an immediate return, so that one pass marks each unreadable price.
    bool lisible = true;
    try {
        // Without the right the text is not even read, so a disabled field cannot block the save.
        if (prixPermis && !lirePrix(m_prix, prixBase)) {
            m_prix->definirErreur(L::of(this).t(textePrixIllisible));
            lisible = false;
        }
        for (const LigneUnite &ligne : m_unites) {
            Unite u{ ligne.nom->texte().trimmed(), ligne.facteur->texte().trimmed(), std::nullopt };
            // A row without a name or a factor is not sent, whatever its price.
            if (u.nom.isEmpty() || u.facteur.isEmpty())
                continue;
            // Reached only by complete rows: an unreadable price next to a missing name or factor
            // does not stop the save.
            if (prixPermis && !lirePrix(ligne.prix, u.prix)) {
                ligne.prix->definirErreur(L::of(this).t(textePrixIllisible));
                lisible = false;
            }
            // A factor typed as "2,5" is sent as "2.5".
            u.facteur.replace(u',', u'.');
            unites.push_back(std::move(u));
        }
    } catch (...) {
        // A currency unknown to the device: nothing can be priced.
        definirErreur([erreur = std::current_exception()](const L &) { return messageErreur(erreur); });
        co_return;
    }
    if (!lisible) {
        definirErreur([](const L &l) { return l.t(textePrixIllisible); });
        co_return;
    }

    // A flat object: the keys are form field names with brackets, and the values are all strings,
    // amounts included.
    Json champs = Json::object();
    champs["nom"] = s(nom);
    // Sent even when empty, so that a reference the user has erased reaches the server; the
    // category and the threshold work the same way.
    champs["reference"] = s(m_reference->texte().trimmed());
    champs["categorie_id"] = s(m_categorieChoisie.value_or(QString()));
    champs["seuil_alerte"] = s(m_seuil->texte().trimmed());
    if (creation) {
        champs["nature"] = s(m_nature->currentData().toString());
        champs["unite_base"] = s(unite);
        // Amount and currency go together or not at all.
        if (prixBase) {
            champs["prix_vente"] = std::to_string(*prixBase);
            champs["devise_prix"] = s(devise);
        }
    } else if (prixPermis && prixBase && prixBase != m_article->conditionnementBase.prixVente) {
        // A changed price belongs to the base packaging, hence its id. With 1500 stored, a field
        // that still reads as 1500 sends nothing and 1600 sends these three keys. An emptied field
        // sends nothing either, so the stored price stays.
        champs["prix[0][conditionnement_id]"] = s(m_article->conditionnementBase.id);
        champs["prix[0][prix_vente]"] = std::to_string(*prixBase);
        champs["prix[0][devise_prix]"] = s(devise);
    }
    for (std::size_t j = 0; j < unites.size(); ++j) {
        // j counts the units kept, not the rows on screen: if rows 0 and 2 are complete and row 1
        // is blank, they are sent as "conditionnements[0]" and "conditionnements[1]".
        const std::string prefixe = "conditionnements[" + std::to_string(j) + "]";
        champs[prefixe + "[nom]"] = s(unites[j].nom);
        champs[prefixe + "[facteur]"] = s(unites[j].facteur);
        if (unites[j].prix) {
            champs[prefixe + "[prix_vente]"] = std::to_string(*unites[j].prix);
            champs[prefixe + "[devise_prix]"] = s(devise);
        }
    }

    // The form may be closed during the waits below. What is needed afterwards is taken now into
    // locals, so that the synchronisation can still start when the form no longer exists.
    QPointer<EcranFormulaireProduit> moi(this);
    QPointer<Navigateur> navigateur = Navigateur::de(this);
    ClientApi &api = m_fournisseurs.apiProvider();
    ControleurApp &controleur = m_fournisseurs.phaseProvider();
    std::optional<QString> id;
    // With an id the request concerns that article; without one it creates a product.
    if (m_article)
        id = m_article->article.id;
    definirErreur(nullptr);

    // The client uploads a file: the picked photo's JPEG, written where only this save reads it. The folder lives
    // until the save ends.
    QTemporaryDir dossier;
    std::optional<QString> cheminPhoto;
    std::exception_ptr erreur;
    if (!m_photo.isEmpty()) {
        QFile fichier(dossier.filePath(QStringLiteral("photo.jpg")));
        // A short write or a failed flush, as on a full disk, counts as a failure: a truncated
        // photo is never sent.
        const bool ecrit = dossier.isValid() && fichier.open(QIODevice::WriteOnly)
            && fichier.write(m_photo) == m_photo.size() && fichier.flush();
        fichier.close();
        if (ecrit) {
            cheminPhoto = fichier.fileName();
        } else {
            // Stored rather than thrown, so that a photo that could not be written and a failed
            // request end in the same place below.
            erreur = std::make_exception_ptr(
                std::runtime_error("Photo non préparée : " + fichier.errorString().toStdString()));
        }
    }
    if (!erreur) {
        try {
            QCoro::Task<Json> envoi = api.enregistrerArticle(std::move(champs), id, cheminPhoto);
            co_await std::move(envoi);
        } catch (...) {
            erreur = std::current_exception();
        }
    }
    if (erreur) {
        // A closed form has nowhere to show the failure.
        if (!moi)
            co_return;
        // The exception is captured, not its text, so the message can be written again in another
        // language.
        definirErreur([erreur](const L &l) { return messageErreur(erreur, l.t(textePasDeConnexion), "Produit"); });
        montrerErreursChamps(erreur);
        // Frees the form for another try; the fields and the photo keep what the user entered.
        action.liberer();
        co_return;
    }

    // The pull brings the article into the store; its outcome changes nothing here, but a closed session does.
    QCoro::Task<BilanSync> synchro = controleur.synchroniser();
    // Waited for before the page closes, so the page underneath does not read the store before the
    // pull has ended.
    co_await std::move(synchro);
    if (!moi)
        co_return;
    // Released while the form still exists, since releasing updates its save button; the removal
    // below may end the form.
    action.liberer();
    if (navigateur) {
        if (const L *l = L::chercher(this))
            navigateur->montrerMessage(l->t(u"Produit enregistré.", u"Product saved.", u"Bidhaa imehifadhiwa."));
        // The true makes the product sheet that opened this form close as well.
        navigateur->retirer(this, true);
    }
}

void EcranFormulaireProduit::retranslate(const L &l)
{
    definirTitre(m_article ? l.t(u"Modifier le produit", u"Edit product", u"Hariri bidhaa") : l.t(texteAjouterProduit));
    m_nom->definirLibelle(l.t(u"Nom du produit", u"Product name", u"Jina la bidhaa"));
    m_reference->definirLibelle(l.t(u"Référence / code-barres", u"Reference / barcode", u"Kumbukumbu / msimbopau"));
    m_libelleCategorie->definir(l.t(TexteCommun::categorie), false);
    // Index 0 is the "no category" entry; the others carry category names, which are not
    // translated.
    m_categorie->setItemText(0, l.t(TexteCommun::sansCategorie));
    m_categorie->setAccessibleName(m_libelleCategorie->texte());
    m_libelleNature->definir(l.t(TexteCommun::nature), false);
    m_nature->setAccessibleName(m_libelleNature->texte());
    // Only the texts change: the data and the current choice stay as they are.
    for (int i = 0; i < m_nature->count(); ++i)
        m_nature->setItemText(i, libelleNature(l, m_nature->itemData(i).toString()));
    m_unite->definirLibelle(l.t(u"Unité de base (pièce, bouteille, kg…)",
        u"Base unit (piece, bottle, kg…)",
        u"Kipimo cha msingi (kipande, chupa, kg…)"));
    m_seuil->definirLibelle(l.t(u"Seuil d'alerte", u"Alert threshold", u"Kiwango cha tahadhari"));
    m_prix->definirLibelle(l.t(TexteCommun::prixDeVente));
    m_titreUnites->setText(l.t(u"Autres unités de vente (gros, demi-gros…)",
        u"Other selling units (wholesale…)",
        u"Vipimo vingine vya kuuza (jumla…)"));
    m_aideUnites->setText(l.t(u"Ex. carton = 12 pièces, douzaine = 12 pièces — chacune avec son prix. Le stock reste "
                              u"compté dans l'unité de base.",
        u"E.g. carton = 12 pieces, dozen = 12 pieces — each with its own price. Stock is still counted in the base "
        u"unit.",
        u"Mf. katoni = vipande 12, dazeni = vipande 12 — kila moja na bei yake. Hifadhi inahesabiwa kwa kipimo cha "
        u"msingi."));
    // Runs for rows added later too, as ajouterUnite() asks for a refresh after adding one.
    for (const LigneUnite &ligne : m_unites) {
        ligne.nom->definirExemple(l.t(u"carton…", u"carton…", u"katoni…"));
        ligne.facteur->definirExemple(l.t(u"contient", u"contains", u"ina"));
        ligne.prix->definirExemple(l.t(TexteCommun::prix));
    }
    m_ajouterUnite->setText(l.t(u"Ajouter une unité", u"Add a unit", u"Ongeza kipimo"));
    m_titrePhoto->definir(l.t(u"Photo", u"Photo", u"Picha"), false);
    m_choisirPhoto->setText(l.t(TexteCommun::choisirDansGalerie));
    m_annuler->setText(l.t(TexteCommun::annuler));
    m_enregistrer->setText(l.t(TexteCommun::enregistrer));
    // Writes the current message again in the new language, from the stored function.
    afficherErreur();
    afficherNomPhoto();
}
