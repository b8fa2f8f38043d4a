#pragma once
// Where the map's outside services are: the tiles (LUMAPOST_TILES), place names
// (LUMAPOST_GEOCODER), routes (LUMAPOST_ROUTES), named places (LUMAPOST_PLACES) and street
// panoramas (LUMAPOST_PANORAMA). Each is what its own variable names; a web side that serves
// them all (the sandbox's does, under fixed paths) can stand for the ones left unset, so that
// naming that web side is enough to run the map against it. Set once at start, before any
// map screen reads them.
#include <QString>

class MapServiceAddresses
{
public:
    // Points every one of the five variables that is unset at its path on the web side
    // webRoot ("http://host:port"); those already set are kept.
    static void takeFromWebSide(const QString& webRoot);
    // The same for the web side LUMAPOST_WEB names. Without LUMAPOST_WEB nothing changes, and
    // each service left unset keeps its outside default.
    static void takeFromConfiguredWebSide();
};
