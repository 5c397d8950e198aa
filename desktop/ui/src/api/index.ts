// The web API client as the screens and the start code use it.

export { apiBase, apiRequest, apiWrite, drainOfflineQueue, discardConfirmText, discardOfflineSyncItem, enqueueWrite, isQueuedOrOffline, retryOfflineSyncItem } from "./client";
export type { ApiRequestOptions, WriteAnswer } from "./client";
export { ApiRequestError, OfflineDuplicateError, OfflineQueuedError, TEXT_ALREADY_WAITING, detailText, queuedNotice } from "./errors";
export {
  loadOfflineCache,
  readCachedApiData,
  writeCachedApiData,
  readNearestCachedApiData,
  listCachedApiPaths,
  removeCachedApiData,
  purgeCachedApiData,
  mutateCachedApiData,
  mutateCachedApiByPrefix,
  subscribeToCachedApiData,
  storeOfflinePhoto,
  readOfflinePhoto,
  dropOfflinePhoto,
  markWanted,
  unmarkWanted,
} from "./cache";
export type { CacheEntry, OfflinePhoto } from "./cache";
export {
  readOfflineSyncQueue,
  writeOfflineSyncQueue,
  enqueueOfflineSyncItem,
  updateOfflineSyncItem,
  removeOfflineSyncItem,
  readOfflineSyncState,
  writeOfflineSyncState,
  patchOfflineSyncState,
  subscribeToOfflineSyncState,
  sessionOwner,
} from "./queue";
export type { OfflineQueueItem, OfflineSyncState } from "./queue";
export { queueOfflineSale, queueManualTransaction, queueManualBatch } from "./page-queue";
export type { OfflineSale, OfflineSaleInput, ManualEntry } from "./page-queue";
export { applyLocalMutation } from "./local-apply";
export type { ApplyOptions, ApplyOutcome } from "./local-apply";
export { remapProvisionalId, discardProvisionalRecord } from "./remap";
export { overlayPendingQueue, overlayPendingMoney, pendingItems, registerPendingSource } from "./overlay";
export type { PendingItem, PendingSource } from "./overlay";
export { isProvisionalId, makeProvisionalId } from "./records";
export { setLocalMirror } from "./mirror";
export type { LocalMirror, LocalMutationEvent, InvokeFn } from "./mirror";
export { connectNativeMirror } from "./native";
export type { NativeLink } from "./native";
export { useOfflineSyncStatus, usePendingItems, subscribeToWorkspaceChanges } from "./hooks";
export { OfflineEngine, startOfflineEngine } from "./offline-engine";
export { warmOfflineCache } from "./warm";
export { configureApiEnv } from "./env";
export type { ApiEnv, FetchLike } from "./env";
export { getWebToken, setWebToken, onWebTokenChange } from "./web-token";
export { accountSource } from "./account-source";
export type { WebApiAccountSource } from "./account-source";
