'use strict';
// The counting page: pair, pick storage and location, scan an item, type the
// count, next. Every count goes to the journal first and to the desk when it
// answers; nothing waits for the network.
(() => {
  const $ = (id) => document.getElementById(id);
  const BATCH = 50;
  const SEND_EVERY_MS = 3000;
  const SHOWN_ROWS = 200;
  const state = {
    token: localStorage.getItem('token') || '',
    session: localStorage.getItem('session') || '',
    items: JSON.parse(localStorage.getItem('items') || '{}'),
    storages: JSON.parse(localStorage.getItem('storages') || '[]'),
    locations: JSON.parse(localStorage.getItem('locations') || '{}'),
    inFlight: new Set(),
    sending: false,
    online: true,
    undo: JSON.parse(localStorage.getItem('undo') || '[]'),
  };

  // Journal changes one at a time: a count never merges into one being sent.
  let turn = Promise.resolve();
  function exclusive(work) {
    const done = turn.then(work);
    turn = done.catch(() => {});
    return done;
  }

  function newId() {
    if (crypto.randomUUID) return crypto.randomUUID();
    const b = crypto.getRandomValues(new Uint8Array(16));
    b[6] = (b[6] & 0x0f) | 0x40; b[8] = (b[8] & 0x3f) | 0x80;
    const h = [...b].map((x) => x.toString(16).padStart(2, '0')).join('');
    return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`;
  }

  function say(text, ok) {
    $('message').textContent = text || '';
    $('message').classList.toggle('ok', !!ok);
  }

  function setOnline(online) {
    state.online = online;
    $('net').textContent = online ? 'Tilkoblet' : 'Frakoblet – tellingene lagres på enheten';
    $('status').classList.toggle('offline', !online);
  }

  async function api(method, path, body, extra) {
    const headers = { Authorization: `Bearer ${state.token}` };
    if (body !== undefined && !(body instanceof Uint8Array)) headers['Content-Type'] = 'application/json';
    const response = await fetch(path, {
      method, headers, cache: 'no-store',
      body: body === undefined ? undefined : (body instanceof Uint8Array ? body : JSON.stringify(body)),
      ...extra,
    });
    setOnline(true);
    if (response.status === 401) { unpair(); throw new Error('Enheten er ikke paret lenger.'); }
    const data = await response.json().catch(() => ({}));
    if (!response.ok) { const e = new Error(data.error || `Feil ${response.status}`); e.status = response.status; throw e; }
    return data;
  }

  // ---- pairing
  function unpair() {
    state.token = '';
    localStorage.removeItem('token');
    show();
  }

  async function pair() {
    $('pair-message').textContent = '';
    try {
      const response = await fetch('/api/pair', {
        method: 'POST', headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ code: $('pair-code').value.trim(), device: $('pair-device').value.trim() || 'Mobil' }),
      });
      const data = await response.json().catch(() => ({}));
      if (!response.ok) throw new Error(data.error || `Feil ${response.status}`);
      state.token = data.token;
      localStorage.setItem('token', data.token);
      localStorage.setItem('device', data.device || '');
      localStorage.setItem('user', data.user || '');
      show();
    } catch (e) {
      $('pair-message').textContent = e instanceof TypeError ? 'Får ikke kontakt med skrivebordet.' : e.message;
    }
  }

  // ---- storages and locations (kept for use without a connection)
  function fill(select, list, first) {
    const chosen = select.value;
    select.innerHTML = '';
    if (first) select.append(new Option(first, ''));
    for (const { id, name } of list) select.append(new Option(name, String(id)));
    if ([...select.options].some((o) => o.value === chosen)) select.value = chosen;
  }

  async function loadStorages() {
    try {
      state.storages = await api('GET', '/api/storages');
      localStorage.setItem('storages', JSON.stringify(state.storages));
    } catch (e) { if (!(e instanceof TypeError)) say(e.message); else setOnline(false); }
    fill($('storage'), state.storages);
    const stored = localStorage.getItem('storage');
    if (stored && [...$('storage').options].some((o) => o.value === stored)) $('storage').value = stored;
    await loadLocations();
  }

  async function loadLocations() {
    const storage = $('storage').value;
    localStorage.setItem('storage', storage);
    if (!storage) return;
    try {
      state.locations[storage] = await api('GET', `/api/locations?storage=${encodeURIComponent(storage)}`);
      localStorage.setItem('locations', JSON.stringify(state.locations));
    } catch (e) { if (e instanceof TypeError) setOnline(false); }
    fill($('location'), state.locations[storage] || [], '(ingen lokasjon)');
  }

  // ---- the item
  function showItem(item) {
    $('item-name').textContent = item ? item.name : '';
    const units = item ? item.units.map((u) => u.unit) : [''];
    $('unit').innerHTML = '';
    for (const u of units) $('unit').append(new Option(u || '(varens enhet)', u));
    if (item) $('unit').value = item.unit;
  }

  async function lookUp(code) {
    if (!code) return;
    if (state.items[code]) { showItem(state.items[code]); return; }
    showItem(null);
    try {
      const item = await api('GET', `/api/item?code=${encodeURIComponent(code)}`);
      state.items[code] = item;
      localStorage.setItem('items', JSON.stringify(state.items));
      if ($('item').value.trim() === code) showItem(item);
    } catch (e) {
      if (e instanceof TypeError) { setOnline(false); $('item-name').textContent = 'Ikke slått opp ennå (frakoblet)'; }
      else if (e.status === 404) $('item-name').textContent = `Ukjent vare: ${code}`;
    }
  }

  // ---- counting
  function readNumber(text) {
    const t = String(text).trim().replace(/[\s\u00a0]/g, '');
    return /^\d+([.,]\d+)?$/.test(t) ? Number(t.replace(',', '.')) : null;
  }

  async function add() {
    const code = $('item').value.trim();
    const typed = $('count').value.trim();
    if (!code) { say('Skann eller skriv en vare først.'); $('item').focus(); return; }
    if (!typed) { say('Skriv antallet.'); $('count').focus(); return; }
    if (!$('storage').value) { say('Velg lager.'); return; }
    const number = readNumber(typed);
    if (number === null) { say(`«${typed}» er ikke et gyldig antall.`); $('count').focus(); return; }
    const item = state.items[code] || null;
    const unit = item ? $('unit').value : '';
    const storage = Number($('storage').value);
    const location = $('location').value ? Number($('location').value) : null;
    const locationName = location ? $('location').selectedOptions[0].text : '';
    // The fields are free for the next scan at once: a scanner types fast.
    $('item').value = '';
    $('count').value = '';
    showItem(null);
    $('item').focus();
    const key = [code, storage, location, unit].join('|');
    const record = await exclusive(async () => {
      const mine = await Journal.bySession(state.session);
      // The same item at the same place adds to its count while it still waits.
      const open = mine.filter((r) => r.key === key && r.state === 'pending' && !state.inFlight.has(r.id))
        .sort((x, y) => y.seq - x.seq)[0];
      const now = new Date().toISOString();
      const changed = open ? { ...open, count: open.count + number, counted_at: now } : {
        id: newId(), session: state.session, seq: Date.now() + Math.random(), key,
        item: code, name: item ? item.name : '', storage, location, locationName,
        count: number, unit, counted_at: now, state: 'pending', reason: '',
      };
      await Journal.put(changed);
      return changed;
    });
    state.undo.push({ id: record.id, added: number });
    localStorage.setItem('undo', JSON.stringify(state.undo.slice(-50)));
    say(`${item ? item.name : code}: ${number} ${unit}`.trim(), true);
    await render();
    send();
  }

  async function undoLast() {
    const last = state.undo.pop();
    localStorage.setItem('undo', JSON.stringify(state.undo));
    if (!last) { say('Ingenting å angre.'); return; }
    const undone = await exclusive(async () => {
      const record = await Journal.get(last.id);
      if (!record || record.state !== 'pending' || state.inFlight.has(record.id)) return false;
      const left = Math.round((record.count - last.added) * 10000) / 10000;
      if (left > 0) await Journal.put({ ...record, count: left });
      else await Journal.remove(record.id);
      return true;
    });
    if (undone) say('Siste telling er angret.', true);
    else say('Tellingen er allerede sendt til skrivebordet og kan ikke angres her. Rett den i tellearket.');
    await render();
  }

  async function render() {
    const mine = (await Journal.bySession(state.session)).sort((a, b) => b.seq - a.seq);
    const rows = new Map();
    for (const r of mine) {
      const row = rows.get(r.key) || { ...r, total: 0, states: new Set(), reasons: [] };
      row.total += r.count;
      row.states.add(r.state);
      if (r.reason) row.reasons.push(r.reason);
      rows.set(r.key, row);
    }
    const list = $('list');
    list.innerHTML = '';
    let shown = 0;
    for (const row of rows.values()) {
      if (++shown > SHOWN_ROWS) break;
      const li = document.createElement('li');
      li.className = row.states.has('rejected') ? 'rejected' : row.states.has('pending') ? 'pending' : 'sent';
      const what = document.createElement('span');
      what.className = 'what';
      what.textContent = `${row.name || row.item}${row.locationName ? ' · ' + row.locationName : ''}`;
      if (row.reasons.length) {
        const reason = document.createElement('span');
        reason.className = 'reason';
        reason.textContent = row.reasons.join(' ');
        what.append(reason);
      }
      const amount = document.createElement('span');
      amount.className = 'amount';
      amount.textContent = `${Math.round(row.total * 10000) / 10000} ${row.unit}`.trim();
      li.append(what, amount);
      list.append(li);
    }
    $('session-total').textContent = String(rows.size);
    $('waiting').textContent = String((await Journal.pending()).length);
  }

  // ---- sending
  async function send() {
    if (state.sending || !state.token) return;
    state.sending = true;
    try {
      for (;;) {
        const pending = await exclusive(async () => {
          const next = (await Journal.pending()).sort((a, b) => a.seq - b.seq).slice(0, BATCH);
          next.forEach((r) => state.inFlight.add(r.id));
          return next;
        });
        if (!pending.length) break;
        const counts = pending.map((r) => ({
          id: r.id, item: r.item, storage: r.storage, location: r.location, count: r.count, unit: r.unit,
          counted_at: r.counted_at,
        }));
        try {
          const answer = await api('POST', '/api/counts', { counts });
          await Journal.settle(answer.accepted || [], answer.rejected || []);
        } finally {
          pending.forEach((r) => state.inFlight.delete(r.id));
        }
      }
    } catch (e) {
      if (e instanceof TypeError) setOnline(false); else say(e.message);
    } finally {
      state.sending = false;
      await render();
    }
  }

  // ---- camera: the browser's barcode detector, else frames the desk decodes
  let stream = null;
  let timer = null;
  async function startCamera() {
    try {
      stream = await navigator.mediaDevices.getUserMedia({ video: { facingMode: 'environment' } });
    } catch (e) { say('Kameraet kan ikke brukes her.'); return; }
    $('camera').hidden = false;
    const video = $('video');
    video.srcObject = stream;
    await video.play();
    const detector = 'BarcodeDetector' in window ? new BarcodeDetector() : null;
    const canvas = document.createElement('canvas');
    timer = setInterval(async () => {
      try {
        let code = '';
        if (detector) {
          const found = await detector.detect(video);
          code = found.length ? found[0].rawValue : '';
        } else if (video.videoWidth) {
          const scale = Math.min(1, 640 / video.videoWidth);
          canvas.width = Math.round(video.videoWidth * scale);
          canvas.height = Math.round(video.videoHeight * scale);
          const ctx = canvas.getContext('2d', { willReadFrequently: true });
          ctx.drawImage(video, 0, 0, canvas.width, canvas.height);
          const rgba = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
          const lum = new Uint8Array(canvas.width * canvas.height);
          for (let i = 0; i < lum.length; i++) lum[i] = (rgba[4 * i] * 77 + rgba[4 * i + 1] * 150 + rgba[4 * i + 2] * 29) >> 8;
          code = (await api('POST', `/api/frame?width=${canvas.width}&height=${canvas.height}`, lum)).code || '';
        }
        if (code) { stopCamera(); $('item').value = code; lookUp(code); $('count').focus(); }
      } catch (e) { /* the next frame */ }
    }, 700);
  }
  function stopCamera() {
    clearInterval(timer);
    if (stream) stream.getTracks().forEach((t) => t.stop());
    stream = null;
    $('camera').hidden = true;
  }

  // ---- the page
  function show() {
    $('pairing').hidden = !!state.token;
    $('counting').hidden = !state.token;
    if (state.token) { loadStorages(); render(); send(); $('item').focus(); }
  }

  function newSession() {
    state.session = newId();
    localStorage.setItem('session', state.session);
    state.undo = [];
    localStorage.setItem('undo', '[]');
  }

  if (!state.session) newSession();
  $('pair-button').addEventListener('click', pair);
  $('pair-code').addEventListener('keydown', (e) => { if (e.key === 'Enter') $('pair-device').focus(); });
  $('pair-device').addEventListener('keydown', (e) => { if (e.key === 'Enter') pair(); });
  $('storage').addEventListener('change', loadLocations);
  $('item').addEventListener('keydown', (e) => {
    if (e.key !== 'Enter') return;
    e.preventDefault();
    const code = $('item').value.trim();
    const byName = (state.locations[$('storage').value] || []).find((l) => l.name.toLowerCase() === code.toLowerCase());
    // A scanned location label picks the location.
    if (byName && !state.items[code]) { $('location').value = String(byName.id); $('item').value = ''; say(`Lokasjon ${byName.name}`, true); return; }
    lookUp(code);
    $('count').focus();
  });
  $('count').addEventListener('keydown', (e) => { if (e.key === 'Enter') { e.preventDefault(); add(); } });
  $('add-button').addEventListener('click', add);
  $('undo-button').addEventListener('click', undoLast);
  $('new-session').addEventListener('click', async () => { newSession(); await render(); say('Ny økt.', true); });
  $('camera-button').addEventListener('click', startCamera);
  $('camera-stop').addEventListener('click', stopCamera);
  window.addEventListener('online', send);
  setInterval(send, SEND_EVERY_MS);
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('/sw.js').then(() => navigator.serviceWorker.ready)
      .then(() => { document.body.dataset.offlineReady = 'yes'; }).catch(() => {});
  }
  show();
})();
