// The page side of the shared map: applies the program's drawing commands to a Leaflet map and
// reports taps, drags and region changes back through the bridge function lumapostMap.
(function () {
  'use strict';
  var report = function () {
    if (typeof window.lumapostMap === 'function') {
      window.lumapostMap.apply(null, Array.prototype.slice.call(arguments));
    }
  };
  var map = L.map('map', { zoomControl: false, attributionControl: false, maxZoom: 19 })
    .setView([39.915, 116.404], 15);
  var tiles = null;
  var images = {};
  var markers = {};
  var overlays = {};
  var userDot = null;
  var places = null;
  var selected = null;
  var placesFromZoom = 15;
  var quiet = false;

  function rgba(c) { return { color: 'rgb(' + c[0] + ',' + c[1] + ',' + c[2] + ')', opacity: c[3] }; }

  // A picture arrives once as a data address; markers use a short object address of it, so that
  // hundreds of markers neither carry nor decode the picture's text each.
  function objectUrl(dataUrl) {
    var comma = dataUrl.indexOf(',');
    if (comma < 0 || typeof Blob !== 'function') { return dataUrl; }
    var text = atob(dataUrl.slice(comma + 1));
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) { bytes[i] = text.charCodeAt(i); }
    return URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
  }

  // Markers of the same picture, turn and offset share one icon.
  var icons = {};
  function icon(a) {
    var key = a.image + '|' + (a.heading || 0) + '|' + a.dx + '|' + a.dy;
    if (icons[key]) { return icons[key]; }
    var img = images[a.image] || images[''] || { url: '', w: 28, h: 36 };
    if (!a.heading) {
      // A plain picture element: no markup to parse for each marker.
      icons[key] = L.icon({ iconUrl: img.url, className: 'lp-marker', iconSize: [img.w, img.h],
                            iconAnchor: [img.w / 2 - a.dx, img.h / 2 - a.dy] });
      return icons[key];
    }
    var turn = 'transform: rotate(' + a.heading + 'deg);';
    icons[key] = L.divIcon({
      className: 'lp-marker',
      html: '<img src="' + img.url + '" width="' + img.w + '" height="' + img.h + '" style="' + turn + '">',
      iconSize: [img.w, img.h],
      iconAnchor: [img.w / 2 - a.dx, img.h / 2 - a.dy]
    });
    return icons[key];
  }

  function addMarker(a) {
    var m = L.marker([a.lat, a.lng], { icon: icon(a), draggable: !!a.draggable, keyboard: false,
                                       interactive: a.interactive !== false });
    m.on('click', function () { report('marker', a.id); });
    m.on('dragstart', function () { var p = m.getLatLng(); report('drag', a.id, 1, p.lat, p.lng); });
    m.on('dragend', function () { var p = m.getLatLng(); report('drag', a.id, 4, p.lat, p.lng); });
    m.addTo(map);
    markers[a.id] = m;
  }

  function removeById(table, id) {
    if (table[id]) { map.removeLayer(table[id]); delete table[id]; }
  }

  function addOverlay(o) {
    var layer = null;
    if (o.kind === 'circle') {
      var s = rgba(o.stroke), f = rgba(o.fill);
      layer = L.circle([o.lat, o.lng], { radius: o.radius, color: s.color, opacity: s.opacity,
        weight: o.width, fillColor: f.color, fillOpacity: f.opacity, interactive: false });
    } else if (o.kind === 'ground') {
      var g = images[o.image] || { url: '' };
      layer = L.imageOverlay(g.url, [[o.south, o.west], [o.north, o.east]], { interactive: false });
    } else if (o.kind === 'line') {
      var l = rgba(o.stroke);
      layer = L.polyline(o.points, { color: l.color, opacity: o.visible ? l.opacity : 0,
        weight: o.width, dashArray: o.dash || null, interactive: false });
    }
    if (layer) { layer.addTo(map); overlays[o.id] = layer; }
  }

  var handlers = {
    tiles: function (c) {
      if (tiles) { map.removeLayer(tiles); }
      tiles = L.tileLayer(c.template, { maxZoom: 19, crossOrigin: false }).addTo(map);
    },
    image: function (c) {
      if (images[c.name] && images[c.name].url.indexOf('blob:') === 0) {
        URL.revokeObjectURL(images[c.name].url);
      }
      images[c.name] = { url: objectUrl(c.url), w: c.w, h: c.h };
      Object.keys(icons).forEach(function (k) { if (k.indexOf(c.name + '|') === 0) { delete icons[k]; } });
    },
    addMarker: addMarker,
    changeMarker: function (a) {
      var m = markers[a.id];
      if (!m) { addMarker(a); return; }
      m.setLatLng([a.lat, a.lng]);
      var next = icon(a);
      if (m.options.icon !== next) { m.setIcon(next); }
      if (m.dragging) { if (a.draggable) { m.dragging.enable(); } else { m.dragging.disable(); } }
    },
    removeMarker: function (c) { removeById(markers, c.id); },
    selectMarker: function (c) {
      // Only the marker chosen before goes back among the others.
      if (selected !== null && selected !== c.id && markers[selected]) {
        markers[selected].setZIndexOffset(0);
      }
      selected = c.id;
      if (markers[c.id]) { markers[c.id].setZIndexOffset(1000); }
    },
    places: function (c) {
      // Invisible hit areas over the places the tiles draw; a tap on one is a tap on the place,
      // not on the map beneath.
      if (places) { map.removeLayer(places); }
      places = L.layerGroup();
      c.places.forEach(function (p) {
        var hit = L.circleMarker([p.lat, p.lng], { radius: 16, stroke: false, fill: true,
          fillOpacity: 0, bubblingMouseEvents: false });
        hit.on('click', function (e) {
          // Zoomed out, map tiles show no places: there it is a tap on the map like any other.
          if (map.getZoom() < placesFromZoom) { report('tap', e.latlng.lat, e.latlng.lng); return; }
          report('place', p.name, p.lat, p.lng);
        });
        hit.addTo(places);
      });
      places.addTo(map);
    },
    addOverlay: addOverlay,
    removeOverlay: function (c) { removeById(overlays, c.id); },
    region: function (c) {
      quiet = true;
      map.fitBounds([[c.south, c.west], [c.north, c.east]], { animate: !!c.animated, padding: [0, 0] });
      quiet = false;
    },
    center: function (c) {
      quiet = true;
      map.setView([c.lat, c.lng], map.getZoom(), { animate: !!c.animated });
      quiet = false;
    },
    user: function (c) {
      if (userDot) { map.removeLayer(userDot); userDot = null; }
      if (c.show) {
        userDot = L.circleMarker([c.lat, c.lng], { radius: 7, color: '#fff', weight: 2,
          fillColor: '#1e88e5', fillOpacity: 1, interactive: false }).addTo(map);
      }
    }
  };

  var markerCount = function () { return Object.keys(markers).length; };
  window.lumapostApply = function (commands) {
    commands.forEach(function (c) {
      var h = handlers[c.op];
      if (h) { h(c); }
    });
    // Told once the page has painted what the batch changed.
    requestAnimationFrame(function () { report('drawn', markerCount()); });
    return commands.length;
  };

  map.on('click', function (e) { report('tap', e.latlng.lat, e.latlng.lng); });
  map.on('moveend', function () {
    if (quiet) { return; }
    var b = map.getBounds();
    report('region', b.getSouth(), b.getWest(), b.getNorth(), b.getEast());
  });
})();
