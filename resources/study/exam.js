// What the exam pages share: their query, the service's web host (handed over by the app once
// the page has loaded), the data requests, safe text output and page changes through the app.
(function () {
  'use strict';
  var params = new URLSearchParams(window.location.search);
  var started = false;
  var onStart = null;

  window.examParam = function (name) { return params.get(name) || ''; };

  // The exam's name, which a student's results do not carry: the app hands it to the first
  // page, and a page passes it on to the next in the query ("examname").
  var handedName = '';
  window.setExamName = function (name) { if (typeof name === 'string') { handedName = name; } };
  window.examName = function () { return handedName || params.get('examname') || ''; };

  // The page's work begins once the app names the host; pages register it here.
  window.examStart = function (fn) { onStart = fn; };
  window.setServiceHost = function (host) {
    if (started || typeof host !== 'string' || !onStart) { return; }
    started = true;
    onStart(host.replace(/\/+$/, ''));
  };

  // One exam request of the service (command 6, the given second command) as JSON.
  window.examQuery = function (host, command2, fields) {
    var query = new URLSearchParams(fields);
    query.set('command2', String(command2));
    return fetch(host + '/api/Exam/Query?' + query.toString(), { cache: 'no-store' })
      .then(function (r) { if (!r.ok) { throw new Error('HTTP ' + r.status); } return r.json(); });
  };

  window.examText = function (el, text) { el.textContent = text == null ? '' : String(text); return el; };
  window.examCell = function (row, text, tag) {
    return row.appendChild(examText(document.createElement(tag || 'td'), text));
  };
  window.examOpen = function (page, fields) {
    var query = new URLSearchParams(fields).toString();
    if (typeof jsredirect === 'function') { jsredirect({ url: page + '?' + query }); }
  };
  window.examEmpty = function (el, text) {
    el.innerHTML = '';
    var p = document.createElement('p');
    p.className = 'empty';
    el.appendChild(examText(p, text));
  };
  window.examChart = function (canvasId, config) {
    config.options = Object.assign({ animation: false, responsive: true, maintainAspectRatio: false },
                                   config.options || {});
    return new Chart(document.getElementById(canvasId), config);
  };
  window.addEventListener('pagehide', function () {
    if (typeof jsredirect === 'function') { jsredirect({ url: 'chartDispose' }); }
  });
})();
