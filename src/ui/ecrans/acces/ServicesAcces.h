#pragma once

class Base;
class ClientApi;
class Fournisseurs;
class ServiceDomaine;

// What the access screens use besides the registry: the local database, the server API client and the
// server-domain service. All live as long as the registry.
struct ServicesAcces {
    Fournisseurs &fournisseurs;
    Base &base;
    ClientApi &api;
    ServiceDomaine &domaine;
};
