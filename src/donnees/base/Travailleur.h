#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <memory>

class Connexion;
class SchemaBase;

// The database worker: lives on the worker thread and owns the connection, opened (and its schema
// checked) on the first job. An opening failure is kept and thrown to that job and every later one.
class Travailleur final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Travailleur)

public:
    Travailleur(QString chemin, QString erreurPreparation, const SchemaBase &schema);
    ~Travailleur() override;

    // Worker thread only.
    Connexion &connexion();

private:
    QString m_chemin;
    QString m_erreurPreparation;
    const SchemaBase &m_schema;
    std::unique_ptr<Connexion> m_connexion;
    std::exception_ptr m_erreur;
};
