#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QRectF>
#include <QStringList>
#include <QStringView>

class QPainter;
class QTimer;
class QWidget;

// Drawing shared by the widgets of the kit and the list delegate, so that a painted row and a widget row match.
namespace Dessin
{
// The busy spinner: a 270-degree arc turned by `angle` degrees.
void roue(QPainter &p, const QRectF &zone, const QColor &couleur, int angle, qreal epaisseur = 2.5);
// The width a pill needs for `texte` in `police`, padding included.
int largeurPilule(const QFont &police, const QString &texte);
// A fully rounded pill with `texte` centred.
void pilule(QPainter &p,
    const QRectF &zone,
    const QString &texte,
    const QFont &police,
    const QColor &couleurTexte,
    const QColor &fond);
// The icon square: `couleur` at 15 % opacity, corner radius 0.3 × side, the icon at half the side in `couleur`.
void carreIcone(QPainter &p, const QRectF &zone, QStringView icone, const QColor &couleur);
// The icon disc: `couleur` at 12 % opacity, the icon at 11/20 of the side in `couleur`.
void rondIcone(QPainter &p, const QRectF &zone, QStringView icone, const QColor &couleur);
// The icon disc as a picture of `taille` pixels, for a label.
QPixmap imageRondIcone(QStringView icone, const QColor &couleur, int taille, qreal ratio);
// The icon square as a picture of `taille` pixels, for a label.
QPixmap imageCarreIcone(QStringView icone, const QColor &couleur, int taille, qreal ratio);
// A card of a list delegate filling `zone`: the surface (the field fill under the pointer), rounded, with a light
// border (the readable primary colour when focused).
void carteListe(QPainter &p, const QRect &zone, bool survol, bool focus);
// A round badge of initials: white text on `couleur`.
void initiales(QPainter &p, const QRectF &zone, const QString &texte, const QFont &police, const QColor &couleur);
// `texte` broken into at most `lignes` lines of `largeur` (inside a word when one word is wider), the last one cut
// with an ellipsis when the text goes on; one empty line for an empty text.
QStringList lignesCoupees(const QString &texte, const QFont &police, int largeur, int lignes);
}

// Turns the spinner of a busy widget: repaints it every frame while running. UI thread.
class Rotation final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Rotation)

public:
    explicit Rotation(QWidget *cible);
    ~Rotation() override;

    void definirActive(bool active);
    [[nodiscard]] bool active() const;
    [[nodiscard]] int angle() const;

private:
    QWidget *const m_cible;
    QTimer *const m_minuteur;
    int m_angle = 0;
};
