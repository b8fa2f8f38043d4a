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

  // Pictures still decoding; the page reports a batch drawn once they are all there.
  var loading = 0;
  var whenLoaded = [];
  function pictureArrived() {
    --loading;
    // Markers drawn before their picture had decoded are drawn again with it.
    if (pictures._map) {
      pictures._redrawBounds = null;
      pictures._redraw();
    }
    if (loading === 0) {
      whenLoaded.splice(0).forEach(function (f) { f(); });
    }
  }

  // Markers that are not dragged are pictures on one canvas: thousands of them cost one
  // drawing, not an element each. Its pane lies under the dragged markers' and above the
  // overlays.
  map.createPane('pictures').style.zIndex = 590;
  var pictures = L.canvas({ pane: 'pictures', tolerance: 0 });
  // A move or zoom redraws the canvas once, in the next frame: as the renderer comes, each of
  // the several events of one change of view would draw every marker again there and then.
  pictures._updatePaths = function () {
    if (this._postponeUpdatePaths) { return; }
    for (var id in this._layers) { this._layers[id]._update(); }
    this._redrawBounds = null;
    this._redrawRequest = this._redrawRequest || L.Util.requestAnimFrame(this._redraw, this);
  };
  // A pan that leaves the view on the canvas keeps the canvas as it is, and any other keeps
  // its size: giving it again, as the renderer does, allocates it anew.
  pictures._update = function () {
    var map = this._map;
    if (map._animatingZoom && this._bounds) { return; }
    if (this._bounds && this._zoom === map.getZoom() &&
        this._bounds.contains(L.bounds(map.containerPointToLayerPoint([0, 0]),
                                       map.containerPointToLayerPoint(map.getSize())))) {
      return;
    }
    L.Renderer.prototype._update.call(this);
    var b = this._bounds, container = this._container, size = b.getSize();
    var m = L.Browser.retina ? 2 : 1;
    L.DomUtil.setPosition(container, b.min);
    if (container.width !== m * size.x || container.height !== m * size.y) {
      container.width = m * size.x;
      container.height = m * size.y;
      container.style.width = size.x + 'px';
      container.style.height = size.y + 'px';
    }
    this._ctx.setTransform(m, 0, 0, m, -b.min.x * m, -b.min.y * m);
    this.fire('update');
  };
  // The pictures are laid into one pixel buffer and put on the canvas at once: drawing them
  // one by one costs the canvas far more a picture. On a high-density screen, or where the
  // pixels cannot be read, they are drawn one by one.
  pictures._draw = function () {
    var origin = this._bounds && this._bounds.min;
    if (L.Browser.retina || !origin) { L.Canvas.prototype._draw.call(this); return; }
    var rb = this._redrawBounds;
    var x0 = 0, y0 = 0, x1 = this._container.width, y1 = this._container.height;
    // Only the box that holds markers is laid: the canvas is cleared around them already.
    var held = null;
    for (var o = this._drawFirst; o; o = o.next) {
      if (o.layer._pxBounds) {
        held = held || L.bounds(o.layer._pxBounds.min, o.layer._pxBounds.max);
        held.extend(o.layer._pxBounds.min);
        held.extend(o.layer._pxBounds.max);
      }
    }
    if (!held) { return; }
    var boxes = rb ? [rb, held] : [held];
    boxes.forEach(function (b) {
      x0 = Math.max(x0, Math.floor(b.min.x - origin.x));
      y0 = Math.max(y0, Math.floor(b.min.y - origin.y));
      x1 = Math.min(x1, Math.ceil(b.max.x - origin.x));
      y1 = Math.min(y1, Math.ceil(b.max.y - origin.y));
    });
    if (x1 <= x0 || y1 <= y0) { return; }
    var out = this._ctx.createImageData(x1 - x0, y1 - y0);
    var left = x0 + origin.x, top = y0 + origin.y;
    // Shapes (the places' hit areas) and unreadable pictures are drawn by the canvas after.
    // Laid front to back, each picture under what lies in front of it: where the markers
    // crowd, most pixels are covered whole after the first few and cost one look each.
    var others = [], stack = this._stack();
    for (var i = stack.length - 1; i >= 0; --i) {
      var layer = stack[i];
      if (!layer._lay || !layer._lay(out, left, top)) { others.push(layer); }
    }
    others.reverse();
    var ctx = this._ctx;
    ctx.putImageData(out, x0, y0);
    if (others.length) {
      ctx.save();
      ctx.beginPath();
      ctx.rect(left, top, x1 - x0, y1 - y0);
      ctx.clip();
      this._drawing = true;
      others.forEach(function (l) { l._updatePath(); });
      this._drawing = false;
      ctx.restore();
    }
  };

  // The canvas's layers from back to front: shapes (the places' hit areas) first, then the
  // markers, which stack among themselves.
  pictures._stack = function () {
    var shapes = [], pics = [];
    for (var order = this._drawFirst; order; order = order.next) {
      (order.layer._lay ? pics : shapes).push(order.layer);
    }
    return shapes.concat(pics);
  };
  // A tap is the front-most layer's under it, as drawn. The canvas hears a press, its release
  // and the click of one tap: all three stop there, and only the click is told as a tap.
  pictures._onClick = function (e) {
    var point = this._map.mouseEventToLayerPoint(e), clicked = null, map = this._map;
    this._stack().forEach(function (layer) {
      if (layer.options.interactive && layer._containsPoint(point) &&
          !map._draggableMoved(layer)) {
        clicked = layer;
      }
    });
    if (clicked) {
      L.DomEvent.fakeStop(e);
      if (clicked !== field) {
        this._fireEvent([clicked], e);
      } else if (e.type === 'click') {
        report('marker', field._hit);
      }
    }
  };

  // Lays a picture's pixels centred on layer point (cx, cy) into the pixel buffer `out`, whose
  // top left is at layer point (left, top), beneath what lies there already.
  function layPixels(out, left, top, pixels, cx, cy) {
    var x = Math.round(cx - pixels.w / 2 - left);
    var y = Math.round(cy - pixels.h / 2 - top);
    var fromX = Math.max(0, -x), toX = Math.min(pixels.w, out.width - x);
    var fromY = Math.max(0, -y), toY = Math.min(pixels.h, out.height - y);
    var s = pixels.data, d = out.data;
    // Whole pixels are copied as one word each.
    var s32 = pixels.words, d32 = out.words || (out.words = new Uint32Array(d.buffer));
    for (var row = fromY; row < toY; ++row) {
      var si = (row * pixels.w + fromX) * 4;
      var di = ((y + row) * out.width + x + fromX) * 4;
      for (var col = fromX; col < toX; ++col, si += 4, di += 4) {
        var da = d[di + 3];
        if (da === 255) { continue; }
        var sa = s[si + 3];
        if (sa === 0) { continue; }
        if (da === 0) {
          d32[di >> 2] = s32[si >> 2];
          continue;
        }
        // The picture under what lies in front, in straight (not premultiplied) colour.
        var a = da / 255, b = sa / 255 * (1 - a), o = a + b;
        d[di] = (d[di] * a + s[si] * b) / o;
        d[di + 1] = (d[di + 1] * a + s[si + 1] * b) / o;
        d[di + 2] = (d[di + 2] * a + s[si + 2] * b) / o;
        d[di + 3] = o * 255;
      }
    }
  }

  // Every marker that is not dragged, as columns of one layer on the canvas rather than a layer
  // each: a reply of hundreds of markers is placed in one loop, without a layer's adding,
  // events, projection and bounds for each, and drawn front to back into one pixel buffer.
  // Markers stack as marker elements do: the lower on the screen in front, of two at one
  // height the later one, and the chosen one in front of all.
  var PictureField = L.Path.extend({
    options: { stroke: false, fill: false, bubblingMouseEvents: false },
    initialize: function (options) {
      L.setOptions(this, options);
      this._slot = {}; // id → its row in the columns
      this._ids = [];
      this._lat = [];
      this._lng = [];
      this._look = [];
      this._z = []; // the chosen marker's lift
      this._seq = []; // the order of adding, which breaks ties in height
      this._x = []; // the picture's centre, in layer pixels
      this._y = [];
      this._key = []; // the height it stacks by
      this._added = 0;
      this._stale = []; // ids put since the last placing
      this._sorted = null; // rows from back to front; null when to be sorted again
      this._unlaid = null; // rows left to the canvas's own drawing by the last laying
      this._hit = null; // the id a tap last found
      this._changed = false; // since the last commit
    },
    size: function () { return this._ids.length; },
    has: function (id) { return this._slot[id] !== undefined; },
    put: function (id, lat, lng, look) {
      var i = this._slot[id];
      if (i === undefined) {
        i = this._slot[id] = this._ids.length;
        this._ids.push(id);
        this._z.push(0);
        this._seq.push(this._added++);
        this._x.push(0);
        this._y.push(0);
        this._key.push(0);
      }
      this._lat[i] = lat;
      this._lng[i] = lng;
      this._look[i] = look;
      this._stale.push(id);
      this._changed = true;
    },
    remove: function (id) {
      var i = this._slot[id];
      if (i === undefined) { return; }
      // The last row fills the gap.
      var last = this._ids.length - 1;
      var columns = [this._ids, this._lat, this._lng, this._look, this._z, this._seq, this._x,
                     this._y, this._key];
      columns.forEach(function (c) { c[i] = c[last]; c.length = last; });
      if (i < last) { this._slot[this._ids[i]] = i; }
      delete this._slot[id];
      this._sorted = null;
      this._changed = true;
    },
    lift: function (id, z) {
      var i = this._slot[id];
      if (i === undefined || this._z[i] === z) { return; }
      this._key[i] += z - this._z[i];
      this._z[i] = z;
      this._sorted = null;
      this._changed = true;
    },
    // Places the markers put since the last call and redraws the old and the new area.
    commit: function () {
      if (!this._changed) { return; }
      this._changed = false;
      if (!this._map) {
        if (!this.size()) { return; }
        // As the map's adding does: this puts the canvas itself on the map with its first layer.
        this._stale = [];
        this.addTo(map);
        return;
      }
      this._renderer._extendRedrawBounds(this);
      var stale = this._stale, rows = [];
      for (var k = 0; k < stale.length; ++k) {
        var i = this._slot[stale[k]];
        if (i !== undefined) { rows.push(i); }
      }
      this._stale = [];
      this._place(rows);
      this._renderer._requestRedraw(this);
    },
    _project: function () {
      var all = new Array(this._ids.length);
      for (var i = 0; i < all.length; ++i) { all[i] = i; }
      this._stale = [];
      this._place(all);
    },
    // Layer pixels of the given rows, as the map's latLngToLayerPoint gives them, in one loop;
    // then the bounds of all.
    _place: function (rows) {
      var crs = map.options.crs, scale = crs.scale(map.getZoom()), origin = map.getPixelOrigin();
      var t = crs.transformation;
      // The transformation is linear in each axis: its factors at this zoom, read once.
      var o = t.transform(L.point(0, 0), scale), u = t.transform(L.point(1, 1), scale);
      var ax = u.x - o.x, ay = u.y - o.y;
      var mercator = crs.projection === L.Projection.SphericalMercator;
      var R = L.Projection.SphericalMercator.R, max = L.Projection.SphericalMercator.MAX_LATITUDE;
      var d = Math.PI / 180;
      for (var k = 0; k < rows.length; ++k) {
        var i = rows[k], px, py;
        if (mercator) {
          var sin = Math.sin(Math.max(Math.min(max, this._lat[i]), -max) * d);
          px = R * this._lng[i] * d;
          py = R * Math.log((1 + sin) / (1 - sin)) / 2;
        } else {
          var p = crs.projection.project(L.latLng(this._lat[i], this._lng[i]));
          px = p.x;
          py = p.y;
        }
        px = Math.round(ax * px + o.x) - origin.x;
        py = Math.round(ay * py + o.y) - origin.y;
        var look = this._look[i];
        this._x[i] = px + look.dx;
        this._y[i] = py + look.dy;
        this._key[i] = py + this._z[i];
      }
      this._sorted = null;
      this._bound();
    },
    // The box that holds every picture, a turned one as far as its half diagonal.
    _bound: function () {
      var x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
      for (var i = 0; i < this._ids.length; ++i) {
        var look = this._look[i], img = picture(look), w = img ? img.w : 0, h = img ? img.h : 0;
        var half = look.heading ? Math.sqrt(w * w + h * h) / 2 : 0;
        var hx = half || w / 2, hy = half || h / 2;
        x0 = Math.min(x0, this._x[i] - hx);
        y0 = Math.min(y0, this._y[i] - hy);
        x1 = Math.max(x1, this._x[i] + hx);
        y1 = Math.max(y1, this._y[i] + hy);
      }
      this._pxBounds = x0 <= x1 ? L.bounds([x0, y0], [x1, y1]) : null;
    },
    // The rows from back to front.
    _stack: function () {
      if (!this._sorted) {
        var key = this._key, seq = this._seq, rows = new Array(this._ids.length);
        for (var i = 0; i < rows.length; ++i) { rows[i] = i; }
        rows.sort(function (a, b) { return key[a] - key[b] || seq[a] - seq[b]; });
        this._sorted = rows;
      }
      return this._sorted;
    },
    _update: function () {},
    // The front-most choosable marker whose picture holds the point; its id is kept in _hit.
    _containsPoint: function (p) {
      var rows = this._stack();
      for (var k = rows.length - 1; k >= 0; --k) {
        var i = rows[k], look = this._look[i], img = picture(look);
        if (look.interactive !== false && img && Math.abs(p.x - this._x[i]) <= img.w / 2 &&
            Math.abs(p.y - this._y[i]) <= img.h / 2) {
          this._hit = this._ids[i];
          return true;
        }
      }
      return false;
    },
    // Lays the pictures front to back into the pixel buffer `out`, whose top left is at layer
    // point (left, top): where the markers crowd, most pixels are covered whole after the first
    // few and cost one look each. False when some pictures' pixels were not there to read:
    // the canvas draws those (_updatePath).
    _lay: function (out, left, top) {
      var rows = this._stack(), unlaid = [];
      var right = left + out.width, bottom = top + out.height;
      for (var k = rows.length - 1; k >= 0; --k) {
        var i = rows[k], look = this._look[i], img = picture(look);
        if (!img || !img.ready) { continue; }
        // Far enough that even a turned picture cannot reach the buffer.
        var x = this._x[i], y = this._y[i], reach = img.w + img.h;
        if (x + reach < left || x - reach > right || y + reach < top || y - reach > bottom) {
          continue;
        }
        var pixels = turnedPixels(img, look.heading || 0);
        if (pixels) {
          layPixels(out, left, top, pixels, x, y);
        } else {
          unlaid.push(i);
        }
      }
      this._unlaid = unlaid.length ? unlaid.reverse() : null;
      return !this._unlaid;
    },
    _updatePath: function () {
      var r = this._renderer;
      if (!r._drawing) { return; }
      var rows = this._unlaid || this._stack(), ctx = r._ctx;
      this._unlaid = null;
      ctx.globalAlpha = 1;
      for (var k = 0; k < rows.length; ++k) {
        var i = rows[k], look = this._look[i], img = picture(look);
        if (!img || !img.ready) { continue; }
        var x = this._x[i], y = this._y[i];
        if (!look.heading) {
          ctx.drawImage(img.element, x - img.w / 2, y - img.h / 2, img.w, img.h);
          continue;
        }
        ctx.save();
        ctx.translate(x, y);
        ctx.rotate(look.heading * Math.PI / 180);
        ctx.drawImage(img.element, -img.w / 2, -img.h / 2, img.w, img.h);
        ctx.restore();
      }
    }
  });
  var field = new PictureField({ renderer: pictures, interactive: true });

  function picture(look) { return images[look.image] || images[''] || null; }

  // A picture's pixels as turned by a heading, read once for each picture and heading.
  function turnedPixels(img, heading) {
    img.turned = img.turned || {};
    if (img.turned[heading] !== undefined) { return img.turned[heading]; }
    var w = img.w, h = img.h;
    if (heading) { w = h = Math.ceil(Math.sqrt(img.w * img.w + img.h * img.h)); }
    var pixels = null;
    try {
      var canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      var ctx = canvas.getContext('2d', { willReadFrequently: true });
      ctx.translate(w / 2, h / 2);
      ctx.rotate(heading * Math.PI / 180);
      ctx.drawImage(img.element, -img.w / 2, -img.h / 2, img.w, img.h);
      var data = ctx.getImageData(0, 0, w, h).data;
      pixels = { w: w, h: h, data: data, words: new Uint32Array(data.buffer) };
    } catch (e) {
      pixels = null; // a picture the page may not read: drawn by the canvas instead
    }
    img.turned[heading] = pixels;
    return pixels;
  }

  // Dragged markers are marker elements of their own.
  var dragged = 0;
  function removeMarker(id) {
    if (markers[id]) {
      --dragged;
      removeById(markers, id);
    }
    field.remove(id);
  }

  function putMarker(id, lat, lng, look) {
    if (!look.draggable) {
      if (markers[id]) { removeMarker(id); }
      field.put(id, lat, lng, look);
      return;
    }
    field.remove(id);
    var m = markers[id];
    if (m) {
      m.setLatLng([lat, lng]);
      var next = icon(look);
      if (m.options.icon !== next) { m.setIcon(next); }
      return;
    }
    m = L.marker([lat, lng], { icon: icon(look), draggable: true, keyboard: false,
                               interactive: look.interactive !== false });
    m.on('dragstart', function () { var p = m.getLatLng(); report('drag', id, 1, p.lat, p.lng); });
    m.on('dragend', function () { var p = m.getLatLng(); report('drag', id, 4, p.lat, p.lng); });
    m.on('click', function () { report('marker', id); });
    m.addTo(map);
    markers[id] = m;
    ++dragged;
  }

  function lift(id, z) {
    if (markers[id]) { markers[id].setZIndexOffset(z); }
    field.lift(id, z);
  }

  function removeById(table, id) {
    if (table[id]) { map.removeLayer(table[id]); delete table[id]; }
  }

  // A line that grows by a point at a time is drawn as pieces of a bounded number of points,
  // each a polyline of parts: a point costs the redrawing of one piece, not of the whole path.
  var lines = {};
  var kPiecePoints = 256;
  function extendLine(line, latlng, startsPart) {
    if (!line.piece || line.count >= kPiecePoints) {
      var first = startsPart || !line.end ? [latlng] : [line.end, latlng];
      line.piece = L.polyline([first], line.style);
      line.count = first.length;
      line.group.addLayer(line.piece);
    } else {
      var parts = line.piece.getLatLngs();
      if (startsPart) { parts.push([]); }
      line.piece.addLatLng(latlng, parts[parts.length - 1]);
      ++line.count;
    }
    line.end = latlng;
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
      var line = lines[o.id] = { group: L.layerGroup(), piece: null, count: 0, end: null,
        style: { color: l.color, opacity: o.visible ? l.opacity : 0, weight: o.width,
                 dashArray: o.dash || null, interactive: false } };
      o.parts.forEach(function (part) {
        part.forEach(function (p, i) { extendLine(line, L.latLng(p[0], p[1]), i === 0); });
      });
      layer = line.group;
    }
    if (layer) { layer.addTo(map); overlays[o.id] = layer; }
  }

  // Map tiles come through the program, which bounds each one's time and size and refuses
  // pictures larger than a tile. A tile that failed is asked again: after a pause that grows
  // with each round of failures while the map shows, and at once when it is shown again.
  var tileWaits = {};
  var nextTile = 1;
  var kFirstPause = 2000, kLongestPause = 60000;
  var retryPause = kFirstPause;
  var retryTimer = null;
  var ProgramTiles = L.TileLayer.extend({
    createTile: function (coords, done) {
      var tile = document.createElement('img');
      tile.alt = '';
      tile.setAttribute('role', 'presentation');
      tile._lpTile = nextTile++;
      tileWaits[tile._lpTile] = { tile: tile, done: done };
      report('tile', tile._lpTile, this.getTileUrl(coords));
      return tile;
    }
  });

  function forgetTile(e) {
    var id = e.tile._lpTile;
    if (tileWaits[id]) {
      delete tileWaits[id];
      report('tileCancel', id);
    }
  }

  function tileFailed(wait) {
    wait.tile._lpFailed = true;
    wait.done(new Error('tile'), wait.tile);
    if (retryTimer === null && !document.hidden) {
      retryTimer = setTimeout(retryTiles, retryPause);
      retryPause = Math.min(retryPause * 2, kLongestPause);
    }
  }

  // c.url: the tile's picture as a data address; none when it could not be had.
  function tileAnswered(c) {
    var wait = tileWaits[c.id];
    if (!wait) { return; }
    delete tileWaits[c.id];
    if (!c.url) { tileFailed(wait); return; }
    wait.tile.onload = function () {
      retryPause = kFirstPause;
      wait.done(null, wait.tile);
    };
    wait.tile.onerror = function () { tileFailed(wait); };
    wait.tile.src = c.url;
  }

  // The failed tiles still in view are dropped and asked for anew.
  function retryTiles() {
    retryTimer = null;
    if (!tiles || !tiles._map || document.hidden) { return; }
    var failed = Object.keys(tiles._tiles).filter(function (key) {
      return tiles._tiles[key].el._lpFailed;
    });
    failed.forEach(function (key) { tiles._removeTile(key); });
    if (failed.length) { tiles._update(); }
  }

  document.addEventListener('visibilitychange', function () {
    if (document.hidden) { return; }
    if (retryTimer !== null) { clearTimeout(retryTimer); }
    retryPause = kFirstPause;
    retryTiles();
  });

  var handlers = {
    tiles: function (c) {
      if (tiles) { map.removeLayer(tiles); }
      tiles = new ProgramTiles(c.template, { maxZoom: 19 });
      tiles.on('tileunload', forgetTile);
      tiles.addTo(map);
    },
    tile: tileAnswered,
    image: function (c) {
      if (images[c.name] && images[c.name].url.indexOf('blob:') === 0) {
        URL.revokeObjectURL(images[c.name].url);
      }
      var entry = { url: objectUrl(c.url), w: c.w, h: c.h, element: new Image(), ready: false };
      images[c.name] = entry;
      ++loading;
      entry.element.onload = entry.element.onerror = function () {
        entry.ready = entry.element.naturalWidth > 0;
        pictureArrived();
      };
      entry.element.src = entry.url;
      Object.keys(icons).forEach(function (k) { if (k.indexOf(c.name + '|') === 0) { delete icons[k]; } });
    },
    // Markers added or changed: [id, lat, lng, look index] four numbers a marker.
    markers: function (c) {
      var items = c.items;
      for (var i = 0; i + 3 < items.length; i += 4) {
        putMarker(items[i], items[i + 1], items[i + 2], c.looks[items[i + 3]]);
      }
      field.commit();
    },
    removeMarkers: function (c) {
      c.ids.forEach(removeMarker);
      field.commit();
    },
    selectMarker: function (c) {
      // Only the marker chosen before goes back among the others.
      if (selected !== null && selected !== c.id) { lift(selected, 0); }
      selected = c.id;
      lift(c.id, 1000);
      field.commit();
    },
    places: function (c) {
      // Invisible hit areas over the places the tiles draw; a tap on one is a tap on the place,
      // not on the map beneath.
      if (places) { map.removeLayer(places); }
      places = L.layerGroup();
      c.places.forEach(function (p) {
        // On the markers' canvas, behind them: a marker over a place takes the tap.
        var hit = L.circleMarker([p.lat, p.lng], { radius: 16, stroke: false, fill: true,
          fillOpacity: 0, bubblingMouseEvents: false, renderer: pictures });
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
    extendLine: function (c) {
      if (lines[c.id]) { extendLine(lines[c.id], L.latLng(c.lat, c.lng), c.part); }
    },
    removeOverlay: function (c) { delete lines[c.id]; removeById(overlays, c.id); },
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
    // The markers' canvas is drawn now rather than in the next frame: the wait for that frame
    // then hides the drawing instead of adding to it.
    if (pictures._redrawRequest && pictures._map) {
      L.Util.cancelAnimFrame(pictures._redrawRequest);
      pictures._redraw();
    }
    // Told once the page has painted what the batch changed, its pictures decoded.
    var drawn = function () {
      requestAnimationFrame(function () { report('drawn', field.size() + dragged); });
    };
    if (loading > 0) { whenLoaded.push(drawn); } else { drawn(); }
    return commands.length;
  };

  map.on('click', function (e) { report('tap', e.latlng.lat, e.latlng.lng); });
  map.on('moveend', function () {
    if (quiet) { return; }
    var b = map.getBounds();
    report('region', b.getSouth(), b.getWest(), b.getNorth(), b.getEast());
  });
})();
