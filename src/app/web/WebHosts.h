#pragma once
// The base addresses of the sites the web pages live on: the web host (the service's main
// site, the same one that takes uploads), the pay host (shop and payment), the app host (the
// app download page) and the payment provider's cashier address.
#include <QString>

struct WebHosts {
    QString web;
    QString pay;
    QString app;
    QString cashier;

    // The deployment's hosts. The web host is the request layer's; when it has been pointed
    // away from the built-in one (a local service), the other three follow it there.
    static WebHosts current();
    // The compiled-in configuration.
    static WebHosts builtIn();
};
