'use strict';
// The journal of counts in the browser's IndexedDB: every count is kept here
// with its id the moment it is typed, until the desk has it.
const Journal = (() => {
  const NAME = 'mobiltelling';
  const STORE = 'counts';
  let dbPromise = null;

  function open() {
    if (!dbPromise) {
      dbPromise = new Promise((resolve, reject) => {
        const request = indexedDB.open(NAME, 1);
        request.onupgradeneeded = () => {
          const store = request.result.createObjectStore(STORE, { keyPath: 'id' });
          store.createIndex('state', 'state');
          store.createIndex('session', 'session');
        };
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
    }
    return dbPromise;
  }

  async function run(mode, work) {
    const db = await open();
    return new Promise((resolve, reject) => {
      const tx = db.transaction(STORE, mode);
      let result;
      Promise.resolve(work(tx.objectStore(STORE))).then((r) => { result = r; });
      // Resolved only when the browser has the change.
      tx.oncomplete = () => resolve(result);
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
  }

  function all(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  return {
    put: (record) => run('readwrite', (s) => { s.put(record); }),
    remove: (id) => run('readwrite', (s) => { s.delete(id); }),
    get: (id) => run('readonly', (s) => all(s.get(id))),
    bySession: (session) => run('readonly', (s) => all(s.index('session').getAll(session))),
    pending: () => run('readonly', (s) => all(s.index('state').getAll('pending'))),
    // Marks the answer of the desk on each record it names.
    settle: (accepted, rejected) => run('readwrite', (s) => {
      const mark = (id, state, reason) => {
        s.get(id).onsuccess = (e) => {
          const r = e.target.result;
          if (r) { r.state = state; r.reason = reason; s.put(r); }
        };
      };
      for (const id of accepted) mark(id, 'sent', '');
      for (const { id, reason } of rejected) mark(id, 'rejected', reason);
    }),
  };
})();
