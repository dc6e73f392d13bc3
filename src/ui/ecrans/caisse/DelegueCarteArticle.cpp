/*
 * Paints article cards from two caches, so that a repaint mostly copies and places what is already
 * made. paint finds the article and contains exceptions; peindre computes the zones from the
 * bottom up, then draws the surface, texts, photo and button. Surfaces and buttons come from
 * image, keyed by everything that changes their look. Texts come from texteCarte, already cut to
 * width, and ecrire adds a layout to each line at its first paint. Text keys leave out the font,
 * so peindre must empty that cache when the view's font changes.
 */
#include "ui/ecrans/caisse/DelegueCarteArticle.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <exception>

#include "domaine/Decimal.h"
#include "domaine/Format.h"
#include "donnees/base/ArticleCaisse.h"
#include "ui/ModeleListeVivante.h"
#include "ui/MontantAffiche.h"
#include "ui/theme/Icones.h"
#include "ui/theme/Style.h"
#include "ui/widgets/Dessin.h"
#include "ui/widgets/PhotosCartes.h"
#include "ui/widgets/Vignette.h"

namespace
{

using ModeleArticles = ModeleListeVivante<ArticleCaisse, QString>;

constexpr int tailleUnites = 32;
constexpr int rayonPhoto = 10;
// Sizes, hover and themes seen since the last clearing: a few per window size.
constexpr qsizetype imagesMax = 32;
// Texts kept: those of a few hundred cards.
constexpr qsizetype textesMax = 1000;
// Used as such by the drawText fallback in ecrire. miseEnPage and dessinerMise reproduce the same
// placement by hand, so a change here must be made there too.
constexpr int alignement = Qt::AlignLeft | Qt::AlignVCenter;

// The layout QPainter::drawText(zone, alignement, texte) makes, in the painter's font, for a text it draws as it
// stands on one line; none for any other (line breaks, tabs and length variants, which drawText changes first, a
// right-to-left painter, a decorated font).
std::shared_ptr<QTextLayout> miseEnPage(const QPainter &p, const QString &texte)
{
    if (texte.isEmpty() || p.layoutDirection() != Qt::LeftToRight)
        return nullptr;
    for (const QChar c : texte) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c))
            return nullptr;
    }
    const QFont &police = p.font();
    if (police.underline() || police.overline() || police.strikeOut())
        return nullptr;
    auto mise = std::make_shared<QTextLayout>(texte, police);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    mise->setTextOption(option);
    mise->setCacheEnabled(true);
    mise->beginLayout();
    QTextLine ligne = mise->createLine();
    // A width no card text reaches, so the line never wraps. A second valid line then means the
    // text holds a break the loop above does not look for, and the text is left to drawText.
    ligne.setLineWidth(0x01000000);
    ligne.setPosition(QPointF(0, 0));
    const bool seule = !mise->createLine().isValid();
    mise->endLayout();
    return seule ? mise : nullptr;
}

// What drawText(zone, alignement, …) then draws: the line centred on the zone's height, clipped to the zone when
// it reaches out of it.
void dessinerMise(QPainter &p, const QTextLayout &mise, const QRect &zone)
{
    if (p.pen().style() == Qt::NoPen)
        return;
    const QTextLine ligne = mise.lineAt(0);
    const qreal hauteur = ligne.ascent() + ligne.descent();
    const QRectF r(zone);
    const qreal decalage = (r.height() - hauteur) / 2;
    const bool couper = !r.contains(QRectF(r.x(), r.y() + decalage, ligne.naturalTextWidth(), hauteur));
    if (couper) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    ligne.draw(&p, QPointF(r.x(), r.y() + decalage));
    if (couper)
        p.restore();
}

int iconeSansPhoto(const QRect &zonePhoto)
{
    // Half the shorter side, kept between 16 and 48: a zone of 156 by 70 gives 35, a shorter side
    // of 20 gives 16 and one of 120 gives 48.
    return qBound(16, qMin(zonePhoto.width(), zonePhoto.height()) / 2, 48);
}

// One of the cards' images, at its own scale. The painter's smooth-transform hint would send it through the raster
// engine's texture fill, which cuts an image of some hundred rows or more into parts for the GUI thread pool and
// waits for them: wake-ups of other threads at every card, slow on a busy machine. The plain blend of an unscaled
// image gives the same pixels, on this thread.
void coller(QPainter &p, const QPoint &position, const QPixmap &image)
{
    const bool lisse = p.testRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawPixmap(position, image);
    p.setRenderHint(QPainter::SmoothPixmapTransform, lisse);
}

}

// The lambda reads m_code each time it is asked, so a company set later is followed without
// rebuilding m_photos. m_code is constructed after m_photos, so the lambda may run only once the
// members exist.
DelegueCarteArticle::DelegueCarteArticle(ChargeurImages &chargeur, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_photos(new PhotosCartes(
          chargeur, [this] { return m_code; }, 0, this))
{
    connect(m_photos, &PhotosCartes::arrivee, this, &DelegueCarteArticle::photoChargee);
}

DelegueCarteArticle::~DelegueCarteArticle() = default;

// The caches stay valid here: a new currency gives a new price text, hence a new key. Unchanged
// values emit nothing and cause no repaint.
void DelegueCarteArticle::definirSession(const QString &codeEntreprise, const QString &devisePrincipale)
{
    if (codeEntreprise == m_code && devisePrincipale == m_devisePrincipale)
        return;
    m_code = codeEntreprise;
    m_devisePrincipale = devisePrincipale;
    Q_EMIT apparenceChangee();
}

void DelegueCarteArticle::definirLibelles(QString stock, QString rupture)
{
    if (stock == m_libelleStock && rupture == m_libelleRupture)
        return;
    m_libelleStock = std::move(stock);
    m_libelleRupture = std::move(rupture);
    Q_EMIT apparenceChangee();
}

QRect DelegueCarteArticle::zoneCarte(const QRect &cellule)
{
    // Each card gives up half the gap on each side, 6 pixels, so cards in adjoining cells stand 12
    // apart and a cell 180 wide holds a card of 168.
    return cellule.adjusted(ecart / 2, ecart / 2, -ecart / 2, -ecart / 2);
}

QRect DelegueCarteArticle::zoneUnites(const QRect &cellule)
{
    const QRect carte = zoneCarte(cellule);
    // QRect::right() is the last pixel inside the card, hence the + 1: the button's own last pixel
    // falls exactly Espace::s before it.
    return QRect(carte.right() - Espace::s - tailleUnites + 1, carte.top() + Espace::s, tailleUnites, tailleUnites);
}

QString DelegueCarteArticle::textePrix(const ArticleCaisse &article) const
{
    const Conditionnement &base = article.conditionnementBase;
    return montantAffiche(base.prixVente.value_or(0), base.devisePrix.value_or(m_devisePrincipale));
}

// A missing stock is read as 0, and a text that is not a number counts as out of stock, like 0 or
// -2. `rupture` is reset first so that it is set on every path. Nothing is put between the label
// and the quantity: the label must bring its own separator.
QString DelegueCarteArticle::texteStock(
    const ArticleCaisse &article, const QString &libelleStock, const QString &libelleRupture, bool *rupture)
{
    if (rupture)
        *rupture = false;
    if (article.article.nature == u"service")
        return {};
    const QString texte = article.stock.value_or(QStringLiteral("0"));
    const std::optional<Decimal> quantite = Decimal::lire(texte);
    if (!quantite || quantite->signe() <= 0) {
        if (rupture)
            *rupture = true;
        return libelleRupture;
    }
    return libelleStock + Format::quantite(texte);
}

QSize DelegueCarteArticle::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The same for every card, whatever its content: 180 / 1.15 is 156.5, rounded to 157.
    return QSize(180, qRound(180 / 1.15));
}

void DelegueCarteArticle::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The model must be the list itself: with a proxy in between the cast gives null and nothing
    // is drawn.
    const auto *modele = dynamic_cast<const ModeleArticles *>(index.model());
    if (!modele || index.row() < 0 || index.row() >= int(modele->lignes().size()))
        return;
    painter->save();
    // A paint is reached from the event loop: nothing may leave it.
    try {
        peindre(*painter, option, modele->ligne(index.row()));
    } catch (const std::exception &e) {
        qWarning("Carte d'article : %s", e.what());
    }
    painter->restore();
}

QPixmap DelegueCarteArticle::image(const CleImage &cle) const
{
    if (const auto trouve = m_images.constFind(cle); trouve != m_images.cend())
        return *trouve;
    // Emptied whole before the 33rd image goes in; the looks still in use are drawn again on
    // demand. Images are returned by value, so a caller's copy survives the clearing.
    if (m_images.size() >= imagesMax)
        m_images.clear();
    const ThemeEntreprise &theme = themeCourant();
    // Sized in device pixels, then drawn in logical ones: a card of 168 by 145 at ratio 2 is an
    // image of 336 by 290.
    QPixmap image(cle.taille * cle.ratio);
    image.setDevicePixelRatio(cle.ratio);
    image.fill(Qt::transparent);
    QPainter q(&image);
    q.setRenderHints(QPainter::RenderHints(cle.indices));
    if (cle.bouton) {
        const QRect bouton(QPoint(0, 0), cle.taille);
        q.setPen(Qt::NoPen);
        q.setBrush(theme.surface);
        q.drawEllipse(bouton);
        // The 32-pixel button less 6 on each side leaves 20, the icon's own size, so the icon is
        // not stretched.
        q.drawPixmap(bouton.adjusted(6, 6, -6, -6), Icones::pixmap(u"layers", 20, theme.primaire));
    } else {
        q.setPen(QPen(cle.survol ? theme.primaire : theme.bordure, 1));
        q.setBrush(theme.surface);
        // Moved in by half a pixel so that the 1-pixel border covers whole pixels and stays inside
        // the image.
        q.drawRoundedRect(
            QRectF(QPointF(0, 0), QSizeF(cle.taille)).adjusted(0.5, 0.5, -0.5, -0.5), Rayon::carte, Rayon::carte);
        if (!cle.sansPhoto.isEmpty())
            Vignette::peindreSansPhoto(q, QRectF(cle.sansPhoto), rayonPhoto, 0.10, iconeSansPhoto(cle.sansPhoto));
    }
    // The painter must let go of the pixmap before it is copied into the cache.
    q.end();
    return *m_images.insert(cle, image);
}

// `couper` runs only when the text is not in the cache. The lines are shared, not referenced:
// peindre holds the name's lines while it asks for the stock and the price, and either request may
// empty the cache.
template <class F>
std::shared_ptr<DelegueCarteArticle::TexteCarte> DelegueCarteArticle::texteCarte(
    GenreTexte genre, const QString &texte, int largeur, F couper) const
{
    const CleTexte cle{ texte, genre, largeur };
    if (const auto trouve = m_textes.constFind(cle); trouve != m_textes.cend())
        return *trouve;
    if (m_textes.size() >= textesMax)
        m_textes.clear();
    auto lignes = std::make_shared<TexteCarte>();
    for (const QString &morceau : couper()) {
        LigneTexte ligne;
        ligne.texte = morceau;
        lignes->push_back(std::move(ligne));
    }
    m_textes.insert(cle, lignes);
    return lignes;
}

// The layout is made again when the font or the device's resolution differs from the last paint.
// parDrawText remembers that a text could not be laid out, so the attempt is not repeated at each
// paint. A right-to-left painter goes through drawText even when a layout exists.
void DelegueCarteArticle::ecrire(QPainter &p, LigneTexte &ligne, const QRect &zone)
{
    const int dpi = p.device() ? p.device()->logicalDpiY() : 0;
    if (!ligne.parDrawText && (!ligne.mise || ligne.dpi != dpi || ligne.police != p.font())) {
        ligne.mise = miseEnPage(p, ligne.texte);
        ligne.police = p.font();
        ligne.dpi = dpi;
        ligne.parDrawText = !ligne.mise;
    }
    if (ligne.mise && p.layoutDirection() == Qt::LeftToRight)
        dessinerMise(p, *ligne.mise, zone);
    else
        p.drawText(zone, alignement, ligne.texte);
}

void DelegueCarteArticle::peindre(QPainter &p, const QStyleOptionViewItem &option, const ArticleCaisse &article) const
{
    const ThemeEntreprise &theme = themeCourant();
    p.setRenderHint(QPainter::Antialiasing);
    const QRect carte = zoneCarte(option.rect);
    const bool survol = option.state & QStyle::State_MouseOver;
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    CleImage cle;
    cle.survol = survol;
    cle.ratio = ratio;
    cle.indices = int(p.renderHints());
    // image() takes its colours from the theme, not from the key; they are listed here so that a
    // theme change misses the cache instead of showing old colours.
    cle.surface = theme.surface.rgba();
    cle.bordure = theme.bordure.rgba();
    cle.primaire = theme.primaire.rgba();

    if (option.font != m_policeTextes) {
        m_textes.clear();
        m_policeTextes = option.font;
    }

    const QRect interieur = carte.adjusted(Espace::m, Espace::m, -Espace::m, -Espace::m);
    const QFont police = option.font;
    const QFont policeNom = ::police(police, Typo::Corps, QFont::DemiBold);
    const QFont policePrix = ::police(police, Typo::Corps, QFont::Bold);
    const QFont policeStock = ::police(police, Typo::Legende);
    const QFontMetrics mNom(policeNom);
    const QFontMetrics mPrix(policePrix);
    const QFontMetrics mStock(policeStock);

    const bool autres = !article.autresConditionnements.empty();
    bool rupture = false;
    const QString stock = texteStock(article, m_libelleStock, m_libelleRupture, &rupture);
    const int largeurNom = interieur.width();
    const std::shared_ptr<TexteCarte> nom = texteCarte(GenreTexte::Nom, article.article.nom, largeurNom, [&] {
        return Dessin::lignesCoupees(article.article.nom, policeNom, qMax(1, largeurNom), 2);
    });

    // From the bottom up: stock, price, name; the photo takes what is left at the top.
    int bas = interieur.bottom() + 1;
    QRect zoneStock;
    if (!stock.isEmpty()) {
        zoneStock = QRect(interieur.left(), bas - mStock.height(), interieur.width(), mStock.height());
        bas = zoneStock.top() - 2;
    }
    const QRect zonePrix(interieur.left(), bas - mPrix.height(), interieur.width(), mPrix.height());
    bas = zonePrix.top() - Espace::xs;
    // Counts the lines really cut, at most two, so a one-line name leaves more height to the
    // photo.
    const int hauteurNom = mNom.height() * int(nom->size());
    // The picture takes what is left above the name; without a photo, the tinted square of the article thumbnail,
    // so that every card has its picture and its name at the same height.
    const QRect zonePhoto(
        interieur.left(), interieur.top(), interieur.width(), qMax(0, bas - hauteurNom - Espace::xs - interieur.top()));
    // A zone of 8 pixels or less gets no picture at all, neither photo nor tinted square, and the
    // photo's state is not asked for.
    const DelegueProduit::EtatPhoto etat =
        zonePhoto.height() > 8 ? m_photos->etat(article.article.photo) : DelegueProduit::SansPhoto;

    // The surface, its border and the no-photo square, as every card of this size has them.
    cle.taille = carte.size();
    // Relative to the card, so that cards elsewhere in the view share the image: a zone at x 200
    // in a card at x 186 is keyed as 14.
    if (zonePhoto.height() > 8 && etat == DelegueProduit::SansPhoto)
        cle.sansPhoto = zonePhoto.translated(-carte.topLeft());
    coller(p, carte.topLeft(), image(cle));

    if (!stock.isEmpty()) {
        p.setFont(policeStock);
        p.setPen(rupture ? theme.erreur : theme.texteSecondaire);
        // The key holds the whole text and its width, and the cached line the shortened one. The
        // cutter returns exactly one line, which front() relies on.
        const auto texte = texteCarte(GenreTexte::Stock, stock, zoneStock.width(), [&] {
            return QStringList{ mStock.elidedText(stock, Qt::ElideRight, zoneStock.width()) };
        });
        ecrire(p, texte->front(), zoneStock);
    }
    p.setFont(policePrix);
    p.setPen(theme.texte);
    const QString prix = textePrix(article);
    const auto textePrixCarte = texteCarte(GenreTexte::Prix, prix, zonePrix.width(), [&] {
        return QStringList{ mPrix.elidedText(prix, Qt::ElideRight, zonePrix.width()) };
    });
    ecrire(p, textePrixCarte->front(), zonePrix);

    if (zonePhoto.height() > 8 && etat != DelegueProduit::SansPhoto) {
        QPainterPath chemin;
        chemin.addRoundedRect(QRectF(zonePhoto), rayonPhoto, rayonPhoto);
        p.save();
        // The clip rounds the corners of the photo or of its placeholder; the save and restore
        // around it keep it off the name and the button drawn next.
        p.setClipPath(chemin);
        // Reading the address relies on the state: an article without one must come out as
        // SansPhoto.
        const QPixmap photo = m_photos->couverture(*article.article.photo, zonePhoto.size(), ratio);
        // With no picture to draw yet, the zone is filled with a flat colour; the crossed-out icon
        // is added only when loading failed.
        if (!photo.isNull()) {
            p.drawPixmap(zonePhoto.topLeft(), photo);
        } else {
            p.fillRect(zonePhoto, theme.surfaceConteneurPlusHaute);
            if (etat == DelegueProduit::PhotoEnEchec)
                p.drawPixmap(QRect(zonePhoto.center() - QPoint(12, 12), QSize(24, 24)),
                    Icones::pixmap(u"hide_image", 24, theme.texteSecondaire));
        }
        p.restore();
    }
    // `bas` now lies just above the price, so the name's last line ends there however many lines
    // it has.
    int haut = bas - hauteurNom;
    p.setFont(policeNom);
    p.setPen(theme.texte);
    for (LigneTexte &ligne : *nom) {
        ecrire(p, ligne, QRect(interieur.left(), haut, largeurNom, mNom.height()));
        haut += mNom.height();
    }

    // Drawn last, because the button lies over the top of the photo.
    if (autres) {
        const QRect bouton = zoneUnites(option.rect);
        CleImage cleBouton = cle;
        // The fields the button's drawing does not use are set to fixed values; otherwise hovering
        // the card or another photo zone would fill the cache with identical buttons.
        cleBouton.bouton = true;
        cleBouton.survol = false;
        cleBouton.taille = bouton.size();
        cleBouton.sansPhoto = QRect();
        cleBouton.bordure = 0;
        coller(p, bouton.topLeft(), image(cleBouton));
    }
}
