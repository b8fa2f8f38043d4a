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
  var quiet = false;

  function rgba(c) { return { color: 'rgb(' + c[0] + ',' + c[1] + ',' + c[2] + ')', opacity: c[3] }; }

  function icon(a) {
    var img = images[a.image] || images[''] || { url: '', w: 28, h: 36 };
    var turn = a.heading ? 'transform: rotate(' + a.heading + 'deg);' : '';
    return L.divIcon({
      className: 'lp-marker',
      html: '<img src="' + img.url + '" width="' + img.w + '" height="' + img.h + '" style="' + turn + '">',
      iconSize: [img.w, img.h],
      iconAnchor: [img.w / 2 - a.dx, img.h / 2 - a.dy]
    });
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
    image: function (c) { images[c.name] = { url: c.url, w: c.w, h: c.h }; },
    addMarker: addMarker,
    changeMarker: function (a) {
      var m = markers[a.id];
      if (!m) { addMarker(a); return; }
      m.setLatLng([a.lat, a.lng]);
      m.setIcon(icon(a));
      if (m.dragging) { if (a.draggable) { m.dragging.enable(); } else { m.dragging.disable(); } }
    },
    removeMarker: function (c) { removeById(markers, c.id); },
    selectMarker: function (c) {
      Object.keys(markers).forEach(function (k) { markers[k].setZIndexOffset(0); });
      if (markers[c.id]) { markers[c.id].setZIndexOffset(1000); }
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

  window.lumapostApply = function (commands) {
    commands.forEach(function (c) {
      var h = handlers[c.op];
      if (h) { h(c); }
    });
    return commands.length;
  };

  map.on('click', function (e) { report('tap', e.latlng.lat, e.latlng.lng); });
  map.on('moveend', function () {
    if (quiet) { return; }
    var b = map.getBounds();
    report('region', b.getSouth(), b.getWest(), b.getNorth(), b.getEast());
  });
})();
